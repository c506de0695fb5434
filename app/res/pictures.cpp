// The program's pictures, painted for it: the splash window, the about box, the tip of the day
// and the button strips of the five tool bars (one 16 x 15 cell per button, separators take
// none).
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/bitmaps.h"

namespace velmar::res {

namespace {

// Colours shared by the button pictures and partly by the larger ones. Red mostly marks the points
// a command works with, or the part it adds.
const QColor kInk(0, 0, 0);
const QColor kBlue(0, 0, 160);
const QColor kRed(192, 0, 0);
const QColor kFill(255, 255, 160);

// A new QImage has undefined pixels, so the fill is needed even for a transparent background. The
// premultiplied format keeps the alpha that the button strips need around their drawings.
QImage canvas(int width, int height, const QColor& background) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// A little plan: grid, a house outline, a circle and a dimension line, in the given rectangle.
void paint_plan(QPainter& p, const QRectF& r, const QColor& grid, const QColor& ink) {
    // The grid is drawn first, so that the plan's heavier lines lie over it.
    p.setPen(QPen(grid, 1));
    // Steps through 13 lines for 12 columns. The last one appears only if the summed steps do not
    // pass the right edge: the splash window's 186 / 12 = 15.5 is exact and ends on 196 + 12 *
    // 15.5 = 382. A width that does not divide exactly may lose that line to rounding.
    for (qreal x = r.left(); x <= r.right(); x += r.width() / 12)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    // Nine lines for eight rows, under the same condition; 124 / 8 is 15.5 too, which makes the
    // splash window's grid cells square.
    for (qreal y = r.top(); y <= r.bottom(); y += r.height() / 8)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    // Everything below is measured in grid columns u and rows v from the top left corner, so the
    // plan scales with the rectangle.
    const qreal u = r.width() / 12;
    const qreal v = r.height() / 8;
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    const QPointF o = r.topLeft();
    // The walls run from row 6 up to row 3 and the ridge is at row 1.5 above column 4; drawPolygon
    // closes the base line.
    const QPolygonF house = {o + QPointF(2 * u, 6 * v), o + QPointF(2 * u, 3 * v),
                             o + QPointF(4 * u, 1.5 * v), o + QPointF(6 * u, 3 * v),
                             o + QPointF(6 * u, 6 * v)};
    p.drawPolygon(house);
    // The door is centred under the ridge, from column 3.5 to 4.5, and ends at 4.5 + 1.5 = 6 rows,
    // on the base line.
    p.drawRect(QRectF(o + QPointF(3.5 * u, 4.5 * v), QSizeF(u, 1.5 * v)));
    // Both sides use u, which keeps it a circle even in a rectangle whose columns and rows differ
    // in size.
    p.drawEllipse(QRectF(o + QPointF(7.5 * u, 2 * v), QSizeF(3 * u, 3 * u)));
    p.setPen(QPen(ink, 1));
    // One row below the house. The dimension line spans columns 2 to 6, exactly the width of the
    // house, so it must change along with the walls.
    const qreal y = 7 * v;
    p.drawLine(o + QPointF(2 * u, y), o + QPointF(6 * u, y));
    p.drawLine(o + QPointF(2 * u, y - v / 3), o + QPointF(2 * u, y + v / 3));
    p.drawLine(o + QPointF(6 * u, y - v / 3), o + QPointF(6 * u, y + v / 3));
}

// Paints from back to front: gradient, plan, the two lines of text, and the border last, so that
// nothing covers it.
QImage paint_splash() {
    QImage image = canvas(400, 250, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's end points are pixels and not fractions; 250 is the canvas height and must
    // follow it.
    QLinearGradient sky(0, 0, 0, 250);
    sky.setColorAt(0, QColor(0, 40, 110));
    sky.setColorAt(1, QColor(60, 120, 190));
    p.fillRect(image.rect(), sky);
    // Upper right part of the window: it ends at x = 196 + 186 = 382 and y = 14 + 124 = 138, above
    // the title that starts at 150.
    paint_plan(p, QRectF(196, 14, 186, 124), QColor(90, 140, 200), QColor(255, 255, 255));
    QFont title(QStringLiteral("Sans Serif"));
    // Sizes in pixels and not in points, so that the text fits its fixed rectangles whatever the
    // screen's resolution.
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(16, 150, 380, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quendal-CAD"));
    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(14);
    p.setFont(small);
    // Starts at 196, just under the title's rectangle, which ends at 150 + 44 = 194.
    p.drawText(QRectF(18, 196, 380, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version 1.0 - Zeichnen und Konstruieren"));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    // Taking one off width and height puts the right and bottom edges at 399 and 249; at 400 and
    // 250 the image's border would clip them.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// The about box's picture: a set square over a circle.
QImage paint_about() {
    QImage image = canvas(48, 48, QColor(192, 192, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::white);
    // The circle comes first, so that the set square covers part of it.
    p.drawEllipse(QRectF(6, 6, 36, 36));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kFill);
    p.drawPolygon(QPolygonF{QPointF(10, 40), QPointF(10, 12), QPointF(38, 40)});
    // The opening of the set square is no real hole: it is painted over in the canvas grey, and a
    // new background colour has to be repeated here.
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(QPolygonF{QPointF(15, 35), QPointF(15, 24), QPointF(26, 35)});
    return image;
}

// The tip's picture: a light bulb.
QImage paint_tip() {
    QImage image = canvas(40, 40, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(255, 240, 80));
    // The glass reaches down to y = 25 and the socket starts at 24, so the socket, drawn later,
    // hides the glass's lower edge.
    p.drawEllipse(QRectF(9, 3, 22, 22));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(14, 24, 12, 9));
    p.drawLine(QPointF(14, 27), QPointF(26, 27));
    p.drawLine(QPointF(14, 30), QPointF(26, 30));
    p.drawLine(QPointF(18, 33), QPointF(22, 37));
    // The filament needs its own pen and is drawn after the glass, whose fill would otherwise
    // cover it.
    p.setPen(QPen(QColor(220, 160, 0), 1));
    p.drawLine(QPointF(17, 21), QPointF(20, 12));
    p.drawLine(QPointF(20, 12), QPointF(23, 21));
    return image;
}

// One button picture, drawn into the 16 x 15 cell at the painter's origin.
void paint_button(QPainter& p, int id) {
    // Every picture starts with a thin black pen and no fill. The cases change both freely and do
    // not put them back, as paint_bar saves and restores the painter around each call.
    const QPen ink(kInk, 1);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    // Marks points with red 2 x 2 squares centred on them: (2, 12) covers x 1 to 3 and y 11 to 13.
    // It restores pen and brush, so a case can go on drawing after it, and it is called after the
    // lines that the marks should lie on.
    const auto dots = [&p](std::initializer_list<QPointF> points) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        for (const QPointF& q : points)
            p.drawRect(QRectF(q.x() - 1, q.y() - 1, 2, 2));
        p.restore();
    };
    // The magnifier of the zoom buttons with a sign in its glass. Unlike the other two helpers it
    // leaves its pen and brush set, so it suits a case that draws nothing afterwards.
    const auto lens = [&p](const char* sign) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(QColor(128, 64, 0), 2.5));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
        p.setPen(QPen(kBlue, 1));
        // The sign is a key for a small drawing, not text to print: "=" gives a square, "[" a
        // diagonal stroke and "o" a small circle. An unknown sign leaves the glass empty.
        const QString s = QString::fromUtf8(sign);
        // Plus passes this test and the next, which adds the upright stroke; minus passes only
        // this one. The strokes run from 4 to 8 around the glass's centre (6, 6).
        if (s == u"+" || s == u"-")
            p.drawLine(QPointF(4, 6), QPointF(8, 6));
        if (s == u"+")
            p.drawLine(QPointF(6, 4), QPointF(6, 8));
        if (s == u"=")
            p.drawRect(QRectF(3.5, 3.5, 5, 5));
        if (s == u"[")
            p.drawLine(QPointF(4, 4), QPointF(8, 8));
        if (s == u"o")
            p.drawEllipse(QRectF(4.5, 4.5, 3, 3));
    };
    // Draws one horizontal dimension line and gets the other kinds by transforming the painter
    // first, so all five buttons share the same strokes.
    const auto dimension = [&p](bool vertical, bool chain, bool slanted) {
        p.save();
        if (vertical) {
            // Together with the quarter turn this maps (x, y) to (15 - y, x): the line at y = 8
            // becomes an upright one at x = 7, still inside the cell. Without the shift it would
            // land left of the cell and be clipped.
            p.translate(15, 0);
            p.rotate(90);
        }
        if (slanted) {
            // Turns and shrinks about the cell's centre (8, 7.5), which stays in place because the
            // last translate undoes the first. The scale of 0.8 makes room for the slanted ends.
            p.translate(8, 7.5);
            p.rotate(-35);
            p.scale(0.8, 0.8);
            p.translate(-8, -7.5);
        }
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(1, 8), QPointF(14, 8));
        p.drawLine(QPointF(1.5, 4), QPointF(1.5, 12));
        p.drawLine(QPointF(14.5, 4), QPointF(14.5, 12));
        // A third tick in the middle turns one dimension into a chain of two.
        if (chain)
            p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.setBrush(kInk);
        // The arrowheads point outwards, with their tips at the end ticks.
        p.drawPolygon(QPolygonF{QPointF(2, 8), QPointF(5, 6.5), QPointF(5, 9.5)});
        p.drawPolygon(QPolygonF{QPointF(14, 8), QPointF(11, 6.5), QPointF(11, 9.5)});
        // Removes the turn and the scale as well as the pen and brush.
        p.restore();
    };
    // Related commands share a case and test the id again for the part that differs. An id listed
    // here needs no order with regard to the bars, since paint_bar decides which cell it is drawn
    // into.
    switch (id) {
    case ID_FILE_NEW:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 14),
                                QPointF(3, 14)});
        p.drawPolyline(QPolygonF{QPointF(10, 1), QPointF(10, 4), QPointF(13, 4)});
        break;
    case ID_FILE_OPEN:
        p.setBrush(QColor(230, 200, 60));
        p.drawPolygon(QPolygonF{QPointF(1, 3), QPointF(6, 3), QPointF(7, 5), QPointF(14, 5),
                                QPointF(14, 13), QPointF(1, 13)});
        p.setBrush(QColor(250, 230, 120));
        p.drawPolygon(QPolygonF{QPointF(3, 7), QPointF(15, 7), QPointF(13, 13), QPointF(1, 13)});
        break;
    case ID_FILE_SAVE:
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(4.5, 9.5, 7, 4));
        break;
    case ID_FILE_PRINT:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 3));
        break;
    case ID_APP_ABOUT:
    // The braces are needed because the case declares a font: a switch may not jump past an
    // initialised variable into a later case.
    case ID_CONTEXT_HELP: {
        QFont f(QStringLiteral("Sans Serif"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        // Context help has a pointer on the left and its question mark squeezed into the right
        // part, x 7 to 16; the about button gives the mark the whole cell.
        if (id == ID_CONTEXT_HELP) {
            p.setBrush(Qt::white);
            // The pointer needs the black outline, so the blue set for the question mark is given
            // again after it.
            p.setPen(ink);
            p.drawPolygon(QPolygonF{QPointF(1, 1), QPointF(1, 11), QPointF(3.5, 8.5),
                                    QPointF(5.5, 12), QPointF(7, 11), QPointF(5, 7.5),
                                    QPointF(8, 7.5)});
            p.setPen(kBlue);
            p.drawText(QRectF(7, 1, 9, 14), Qt::AlignCenter, QStringLiteral("?"));
        } else {
            p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
        }
        break;
    }
    case ID_ERZEUGEN_STRECKE:
        p.drawLine(QPointF(2, 12), QPointF(13, 3));
        dots({{2, 12}, {13, 3}});
        break;
    case ID_ERZEUGEN_POLYGON:
        p.drawPolyline(QPolygonF{QPointF(1, 12), QPointF(5, 3), QPointF(10, 10), QPointF(14, 2)});
        dots({{1, 12}, {5, 3}, {10, 10}, {14, 2}});
        break;
    case ID_ERZEUGEN_VOLLKREIS:
        p.drawEllipse(QRectF(2.5, 2, 11, 11));
        dots({{8, 7.5}});
        break;
    case ID_ERZEUGEN_KREISBOGEN_3_PUNKTE:
    case ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT:
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock, so 180
        // * 16 is the upper half. The centre is (8, 9) and the radius 6, hence the ends (2, 9) and
        // (14, 9) and the top (8, 3) that the marks use.
        p.drawArc(QRectF(2, 3, 12, 12), 0, 180 * 16);
        // Three marks on the arc for the three-point command; the other one marks the centre and
        // the two ends.
        if (id == ID_ERZEUGEN_KREISBOGEN_3_PUNKTE)
            dots({{2, 9}, {8, 3}, {14, 9}});
        else
            dots({{8, 9}, {2, 9}, {14, 9}});
        break;
    case ID_KREISSEGMENT_3_PUNKTE:
    case ID_KREISSEGMENT_MITTELPUNKT:
        p.setBrush(kFill);
        // From 20 to 160 degrees about (8, 9), which leaves the sector lying evenly around the
        // vertical; the marks tell the two commands apart as they do for the arcs.
        p.drawPie(QRectF(1, 2, 14, 14), 20 * 16, 140 * 16);
        if (id == ID_KREISSEGMENT_3_PUNKTE)
            dots({{2, 6}, {8, 2}, {14, 6}});
        else
            dots({{8, 9}, {2, 6}, {14, 6}});
        break;
    case ID_ERZEUGEN_RECHTECK:
        p.drawRect(QRectF(2.5, 3.5, 11, 8));
        dots({{2.5, 11.5}, {13.5, 3.5}});
        break;
    case ID_ERZEUGEN_MEHRFACHLINIE:
        p.drawPolyline(QPolygonF{QPointF(1, 12), QPointF(6, 4), QPointF(14, 4)});
        p.drawPolyline(QPolygonF{QPointF(3, 13), QPointF(7.5, 6.5), QPointF(14, 6.5)});
        p.drawPolyline(QPolygonF{QPointF(5, 14), QPointF(9, 9), QPointF(14, 9)});
        break;
    case ID_ERZEUGEN_FLAECHE:
        p.setBrush(QColor(0, 160, 0));
        p.drawPolygon(QPolygonF{QPointF(2, 12), QPointF(4, 3), QPointF(12, 2), QPointF(14, 9),
                                QPointF(8, 13)});
        break;
    case ID_HILFSLINIE_HORIZONTAL:
    case ID_HILFSLINIE_VERTIKAL:
    case ID_HILFSLINIE_GEDREHT:
        // The three helper lines differ only in direction; the mark in the middle is the same for
        // all of them.
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        if (id == ID_HILFSLINIE_HORIZONTAL)
            p.drawLine(QPointF(0, 7.5), QPointF(16, 7.5));
        else if (id == ID_HILFSLINIE_VERTIKAL)
            p.drawLine(QPointF(7.5, 0), QPointF(7.5, 15));
        else
            p.drawLine(QPointF(0, 14), QPointF(16, 1));
        dots({{7.5, 7.5}});
        break;
    case ID_ERZEUGEN_SYMBOL:
    case ID_SYMBOL_ERZEUGEN:
        p.setBrush(kFill);
        p.drawPolygon(QPolygonF{QPointF(2, 13), QPointF(2, 7), QPointF(7, 2), QPointF(12, 7),
                                QPointF(12, 13)});
        // Creating a symbol uses the picture for placing one and adds a red plus in the free upper
        // right corner.
        if (id == ID_SYMBOL_ERZEUGEN) {
            p.setPen(QPen(kRed, 2));
            p.drawLine(QPointF(11, 3), QPointF(15, 3));
            p.drawLine(QPointF(13, 1), QPointF(13, 5));
        }
        break;
    case ID_ERZEUGEN_BITMAP_ORIGINAL:
        p.setBrush(QColor(170, 210, 255));
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.setBrush(QColor(0, 128, 0));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{QPointF(2, 12), QPointF(6, 6), QPointF(9, 10), QPointF(11, 8),
                                QPointF(14, 12)});
        break;
    case ID_ERZEUGEN_TEXT: {
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case ID_ERZEUGEN_PARALLELE:
        p.drawLine(QPointF(1, 10), QPointF(10, 1));
        p.setPen(QPen(kRed, 1));
        // The first line moved by (4, 4): (1, 10) becomes (5, 14) and (10, 1) becomes (14, 5).
        p.drawLine(QPointF(5, 14), QPointF(14, 5));
        break;
    case ID_AENDERN_LOESCHEN:
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(3, 3), QPointF(13, 12));
        p.drawLine(QPointF(13, 3), QPointF(3, 12));
        break;
    case ID_VERSCHIEBEN_VEKTOR:
    case ID_VERSCHIEBEN_CURSOR:
    case ID_KOPIEREN_VEKTOR:
    case ID_KOPIEREN_CURSOR: {
        // Two questions give the four pictures. A copy keeps the square at the starting place,
        // while a move shows only the one at the target.
        const bool copy = id == ID_KOPIEREN_VEKTOR || id == ID_KOPIEREN_CURSOR;
        if (copy)
            p.drawRect(QRectF(1.5, 8.5, 5, 5));
        p.setBrush(kFill);
        p.drawRect(QRectF(9.5, 1.5, 5, 5));
        p.setPen(QPen(kBlue, 1));
        p.drawLine(QPointF(4, 11), QPointF(10, 5));
        // The cursor variants add a red crosshair; the vector variants do without it.
        if (id == ID_VERSCHIEBEN_CURSOR || id == ID_KOPIEREN_CURSOR) {
            p.setPen(QPen(kRed, 1));
            p.drawLine(QPointF(1, 3), QPointF(7, 3));
            p.drawLine(QPointF(4, 0), QPointF(4, 6));
        }
        break;
    }
    case ID_DREHEN_WINKEL:
    case ID_DREHEN_DYNAMISCH:
        // Starts at the top and runs 270 degrees counterclockwise, by the left and the bottom, to
        // three o'clock. The open quarter is at the upper right, and the arrowhead sits on the
        // start at (8, 2).
        p.drawArc(QRectF(2, 2, 12, 12), 90 * 16, 270 * 16);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{QPointF(8, 0), QPointF(11, 2), QPointF(8, 4)});
        // Turning by a typed angle shows the two legs of an angle, dynamic turning only the
        // centre.
        if (id == ID_DREHEN_WINKEL) {
            p.drawLine(QPointF(8, 8), QPointF(14, 8));
            p.drawLine(QPointF(8, 8), QPointF(12, 3));
        } else {
            dots({{8, 8}});
        }
        break;
    case ID_AENDERN_SKALIEREN:
        p.drawRect(QRectF(1.5, 8.5, 5, 5));
        p.setPen(QPen(kBlue, 1));
        // Ends at 1.5 + 12 = 13.5 like the small square, so both share the lower left corner and
        // look like one shape enlarged from there.
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
        break;
    case ID_AENDERN_ANSCHLIESSEN:
        p.drawLine(QPointF(1, 13), QPointF(8, 6));
        p.drawLine(QPointF(8, 6), QPointF(15, 6));
        dots({{8, 6}});
        break;
    case ID_AENDERN_TRIMMEN:
        p.drawLine(QPointF(7.5, 1), QPointF(7.5, 14));
        p.drawLine(QPointF(1, 7.5), QPointF(7.5, 7.5));
        // The dotted piece right of the upright line is the part that trimming takes away.
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawLine(QPointF(8, 7.5), QPointF(15, 7.5));
        break;
    case ID_AENDERN_HINTERGRUND:
    case ID_AENDERN_VORDERGRUND: {
        // These names give places, not depth: what lies on top is decided by the drawing order
        // below. The squares overlap from (6.5, 5.5) to (9.5, 9.5).
        const QRectF back(1.5, 1.5, 8, 8);
        const QRectF front(6.5, 5.5, 8, 8);
        // Blue is the element being moved. For the foreground it is drawn second, at the lower
        // right, over the white one; for the background it is drawn first at the same place, and
        // the white square then covers its corner.
        const bool blue_front = id == ID_AENDERN_VORDERGRUND;
        p.setBrush(blue_front ? QColor(Qt::white) : QColor(kBlue));
        p.drawRect(blue_front ? back : front);
        p.setBrush(blue_front ? QColor(kBlue) : QColor(Qt::white));
        p.drawRect(blue_front ? front : back);
        break;
    }
    case ID_ZOOMEN_ORIGINAL:
        lens("=");
        break;
    case ID_ZOOMEN_AUSSCHNITT:
        lens("[");
        break;
    case ID_ZOOMEN_VERGROESSERN:
        lens("+");
        break;
    case ID_ZOOMEN_VERKLEINERN:
        lens("-");
        break;
    case ID_ZEICHNUNG_ZENTRIEREN:
        lens("o");
        break;
    case ID_BILD_NEU_ZEICHNEN:
        p.setPen(QPen(QColor(0, 128, 0), 2));
        // From 30 degrees on for 300, which leaves a gap of 60 degrees at the right; the arrowhead
        // stands near its upper end.
        p.drawArc(QRectF(2, 2, 12, 11), 30 * 16, 300 * 16);
        p.setBrush(QColor(0, 128, 0));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{QPointF(10, 0), QPointF(15, 4), QPointF(10, 6)});
        break;
    case ID_STRECKE_BEMASSEN:
        dimension(false, false, false);
        break;
    case ID_KETTENBEMASSUNG_HORIZONTAL:
        dimension(false, true, false);
        break;
    case ID_BEMASSUNG_VERTIKAL:
        dimension(true, false, false);
        break;
    case ID_KETTENBEMASSUNG_VERTIKAL:
        dimension(true, true, false);
        break;
    case ID_BELIEBIGES_BEMASSEN:
        dimension(false, false, true);
        break;
    case ID_ANSICHT_3D: {
        // A wall block seen from above and in front.
        const QPolygonF front{QPointF(1.5, 5.5), QPointF(10.5, 5.5), QPointF(10.5, 13.5),
                              QPointF(1.5, 13.5)};
        const QPolygonF top{QPointF(1.5, 5.5), QPointF(5.5, 1.5), QPointF(14.5, 1.5),
                            QPointF(10.5, 5.5)};
        const QPolygonF side{QPointF(10.5, 5.5), QPointF(14.5, 1.5), QPointF(14.5, 9.5),
                             QPointF(10.5, 13.5)};
        // The three faces share their edges, with the depth drawn as a shift of (4, -4), and each
        // has its own fill so that the block reads as solid.
        p.setBrush(Qt::white);
        p.drawPolygon(front);
        p.setBrush(kFill);
        p.drawPolygon(top);
        p.setBrush(QColor(160, 160, 160));
        p.drawPolygon(side);
        break;
    }
    case ID_3D_ZEICHNUNG:
        // The plan, and an arrow back to it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 4.5, 9, 9));
        p.drawLine(QPointF(10, 4.5), QPointF(10, 9));
        p.setPen(QPen(kRed, 1.5));
        p.drawLine(QPointF(1, 2.5), QPointF(7, 2.5));
        p.drawLine(QPointF(1, 2.5), QPointF(3.5, 0.5));
        p.drawLine(QPointF(1, 2.5), QPointF(3.5, 4.5));
        break;
    case ID_3D_HORIZONTAL_DREHEN:
    case ID_3D_VERTIKAL_DREHEN: {
        // A turning arrow around the axis the picture turns about.
        const bool horizontal = id == ID_3D_HORIZONTAL_DREHEN;
        // Turning horizontally means turning about an upright axis, so that picture gets the
        // upright line and a flat, wide ring; the other one swaps both.
        p.setPen(QPen(kBlue, 1));
        if (horizontal)
            p.drawLine(QPointF(7.5, 0.5), QPointF(7.5, 14.5));
        else
            p.drawLine(QPointF(0.5, 7.5), QPointF(15, 7.5));
        p.setPen(QPen(kInk, 1.5));
        const QRectF ring = horizontal ? QRectF(1.5, 4.5, 12, 6) : QRectF(4.5, 1.5, 6, 12);
        // The ring starts at 200 degrees and covers 300, leaving 60 degrees open so that it reads
        // as an arrow's path and not as a closed ellipse.
        p.drawArc(ring, 200 * 16, 300 * 16);
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        if (horizontal)
            p.drawPolygon(QPolygonF{QPointF(1, 4), QPointF(5, 6), QPointF(1, 9)});
        else
            p.drawPolygon(QPolygonF{QPointF(4, 1), QPointF(6, 5), QPointF(9, 1)});
        break;
    }
    // A button whose command has no picture gets a plain square, so its cell is visible and the
    // cells after it keep their places.
    default:
        p.drawRect(QRectF(2.5, 2.5, 10, 10));
        break;
    }
}

// Paints a bar's strip in two passes over its buttons: the first finds the width, the second draws
// each picture into its cell. A button's cell is its position among the buttons that are not
// separators, so reordering a bar reorders the strip by itself.
QImage paint_bar(const ToolBarResource& bar) {
    {
        int cells = 0;
        for (const platform::appkit::ToolButton& b : bar.buttons)
            cells += b.id != 0 ? 1 : 0;
        QImage image = canvas(cells * kToolButtonWidth, kToolButtonHeight, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        int cell = 0;
        for (const platform::appkit::ToolButton& b : bar.buttons) {
            // A separator must not advance the cell: for a button, a separator and a button the
            // strip is 2 cells wide and the second picture starts at one cell width, not two. The
            // test has to agree with the one used for counting.
            if (b.id == 0)
                continue;
            // Saved for each button, so that neither the shift nor the pen, font and clip of one
            // picture reach the next.
            p.save();
            p.translate(cell++ * kToolButtonWidth, 0);
            // Set after the shift and therefore in the cell's own coordinates. It cuts strokes
            // that reach over the edge, which would otherwise show in the neighbouring button.
            p.setClipRect(0, 0, kToolButtonWidth, kToolButtonHeight);
            paint_button(p, b.id);
            p.restore();
        }
        return image;
    }
}

// The picture table holds functions without arguments, so the bar's id is made a template argument
// and each bar gets a function of its own.
template <int BarId>
QImage paint_strip() {
    for (const ToolBarResource& bar : tool_bars())
        if (bar.id == BarId)
            return paint_bar(bar);
    // No bar with this id: the result is a null image, without any error.
    return {};
}

// The 3-D dialog's bar has its own accessor, so it is painted directly and not looked up by id
// among tool_bars().
QImage paint_view3d_strip() {
    return paint_bar(view3d_tool_bar());
}

// Ties each picture id to the function that paints it, so the table can be constant and building
// it paints nothing. A new tool bar needs a row here besides its buttons. Several painters draw
// text, which in Qt needs a QGuiApplication, so they may run only after the application object
// exists.
constexpr platform::appkit::BitmapResource kPictures[] = {
    {IDB_SPLASH, paint_splash},
    {IDB_INFO, paint_about},
    {IDB_TIP, paint_tip},
    {IDR_MAINFRAME, paint_strip<IDR_MAINFRAME>},
    {IDR_ERZEUGEN, paint_strip<IDR_ERZEUGEN>},
    {IDR_AENDERN, paint_strip<IDR_AENDERN>},
    {IDR_BEMASSEN, paint_strip<IDR_BEMASSEN>},
    {IDR_ZOOM, paint_strip<IDR_ZOOM>},
    {IDR_ANSICHT_3D, paint_view3d_strip},
};

} // namespace

// To be called before the first picture is fetched from the table. The table has static storage,
// so it stays valid for the whole run.
void install_pictures() {
    platform::appkit::set_bitmap_table(kPictures);
}

} // namespace velmar::res
