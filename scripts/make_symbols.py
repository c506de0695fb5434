#!/usr/bin/env python3
"""Writes the symbols the program ships (app/data/SYMBOLE, and the dimensions' boundary symbols
KREIS.VLM and STRICH.VLM in the start directory) and the symbol folder of the program's tests (tests/fixtures/app/SYMBOLE) as ASCII drawing files, every record field by field as the
drawing file holds it, with CR LF line ends.

A symbol is drawn in metres around its reference point, the drawing's one fixed snap point at
(0, 0): a placed symbol puts that point where the user clicked.

    scripts/make_symbols.py        (run from anywhere; the files are written beside the script)
"""
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

BLACK, GREEN, BROWN = 1, 3, 9


def d(x):
    return '%.16e' % x


def points(pts, open_record):
    out = ''
    for i, (x, y) in enumerate(pts):
        out += ('gp ' if open_record and i == 0 else '   ') + '%s %s\n' % (d(x), d(y))
    return out


def element(etype, ap, gp):
    # type, flags (valid), id, mask, layer 1, group 0; no name, no associations
    return 'ep %d 1 0 0 1 0\n   0\n   0\n' % etype + ap + gp


def line(a, b, colour):
    # line attributes: line type, width, colour
    return element(2, 'ap 1 0 %d\n' % colour, points([a, b], True))


def outline(pts, colour):
    # line type, width, line colour, fill style 0 (hollow), fill index, fill colour, shape, depth
    return element(7, 'ap 1 0 %d 0 0 0 0 0\n' % colour, 'gp %d\n' % len(pts) + points(pts, False))


def disc(centre, radius, colour):
    # a solid circle: fill style 1 in the line colour
    return element(5, 'ap 1 0 %d 1 0 %d 0 0\n' % (colour, colour),
                   points([centre], True) + '   %s\n' % d(radius))


def arc(centre, radius, start, end, colour):
    # counter-clockwise from the start angle to the end angle (radians)
    cx, cy = centre
    pts = [centre, (cx + radius * math.cos(start), cy + radius * math.sin(start)),
           (cx + radius * math.cos(end), cy + radius * math.sin(end))]
    return element(4, 'ap 1 0 %d\n' % colour,
                   points(pts, True) + '   %s %s\n   %s\n' % (d(radius), d(start), d(end)))


def drawing(name, bounds, body):
    x1, y1, x2, y2 = bounds
    head = ('parvolinder velstrandomarkeiten (c)\n'
            'kelvo a 4 0 \n'
            'nd %d %s\n' % (len(name), name) +
            'dd 1.1.2026 1.1.2026\n'
            'sd 1 0 0\n'
            'ad 0 0\n'
            '   0\n'
            'gd %s %s\n' % (d(1), d(1)) +
            '   %s %s\n' % (d(0), d(0)) +
            '   %s %s\n   %s %s\n' % (d(x1), d(y1), d(x2), d(y2)) +
            # the reference point
            '   1\n   %s %s\n' % (d(0), d(0)))
    return (head + body + 'ee\n').replace('\n', '\r\n').encode('cp1252')


def tree():
    """A tree seen from above: a wavy crown of 2 m radius, its trunk and six branches."""
    crown = []
    for i in range(24):
        r = 2.0 if i % 2 == 0 else 1.75
        a = 2 * math.pi * i / 24
        crown.append((r * math.cos(a), r * math.sin(a)))
    body = outline(crown, GREEN)
    for i in range(6):
        a = 2 * math.pi * i / 6 + math.pi / 6
        body += line((0.3 * math.cos(a), 0.3 * math.sin(a)),
                     (1.5 * math.cos(a), 1.5 * math.sin(a)), GREEN)
    body += disc((0.0, 0.0), 0.25, BROWN)
    return drawing('BAUM', (-2.0, -2.0, 2.0, 2.0), body)


def door():
    """A door of 1 m in a wall of 24 cm: the two jambs, the leaf opened by 90 degrees about its
    hinge at the reference point and the path of its free end."""
    body = line((0.0, -0.24), (0.0, 0.0), BLACK)
    body += line((1.0, -0.24), (1.0, 0.0), BLACK)
    body += outline([(0.0, 0.0), (0.04, 0.0), (0.04, 1.0), (0.0, 1.0)], BLACK)
    body += arc((0.0, 0.0), 1.0, 0.0, math.pi / 2, BLACK)
    return drawing('TUER', (0.0, -0.24, 1.0, 1.0), body)


def window():
    """A window of 1.26 m in a wall of 24 cm: the frame, the two panes of glass and the sill,
    the reference point at the frame's outer left corner."""
    body = outline([(0.0, 0.0), (1.26, 0.0), (1.26, -0.24), (0.0, -0.24)], BLACK)
    body += line((0.0, -0.10), (1.26, -0.10), BLACK)
    body += line((0.0, -0.14), (1.26, -0.14), BLACK)
    body += line((-0.05, 0.05), (1.31, 0.05), BLACK)
    return drawing('FENSTER', (-0.05, -0.24, 1.31, 0.05), body)


def ring(centre, radius, colour):
    # a hollow circle: fill style 0
    return element(5, 'ap 1 0 %d 0 0 0 0 0\n' % colour, points([centre], True) + '   %s\n' % d(radius))


def dimension_circle():
    """The boundary symbol of a dimension: a small circle of 5 cm radius about the end of the
    dimension line."""
    return drawing('KREIS', (-0.05, -0.05, 0.05, 0.05), ring((0.0, 0.0), 0.05, BLACK))


def dimension_tick():
    """The other boundary symbol: a short oblique tick, 20 cm long, through the end of the dimension
    line, rising to the right."""
    return drawing('STRICH', (-0.07, -0.07, 0.07, 0.07), line((-0.07, -0.07), (0.07, 0.07), BLACK))


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


shipped = ROOT / 'app' / 'data' / 'SYMBOLE'
write(shipped / 'ALLGEM' / 'BAUM.VLM', tree())
write(shipped / 'ARCHI1' / 'TUER.VLM', door())
write(shipped / 'ARCHI1' / 'FENSTER.VLM', window())
write(ROOT / 'app' / 'data' / 'KREIS.VLM', dimension_circle())
write(ROOT / 'app' / 'data' / 'STRICH.VLM', dimension_tick())

# The tests' folder: a name in capitals and one in mixed case in "ALLGEM", and "ARCHI1" empty.
fixtures = ROOT / 'tests' / 'fixtures' / 'app' / 'SYMBOLE'
write(fixtures / 'ALLGEM' / 'BAUM.VLM', tree())
write(fixtures / 'ALLGEM' / 'Tuer.vlm', door())
write(fixtures / 'ARCHI1' / '.gitkeep', b'')
