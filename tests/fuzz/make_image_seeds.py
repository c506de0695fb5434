#!/usr/bin/env python3
"""Writes the seed corpus of image_readers_fuzz: small BMP and GIF87a files.

Run from the repository root: python3 tests/fuzz/make_image_seeds.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "image_readers")


def pattern(width, height, colors):
    return [[(x * 3 + y * 7 + (x * y) % 5) % colors for x in range(width)] for y in range(height)]


def bmp(rows, bits, colors, top_down=False):
    height, width = len(rows), len(rows[0])
    table = colors if bits <= 8 else 0
    row_size = (width * bits + 31) // 32 * 4
    offset = 14 + 40 + 4 * table
    size = offset + row_size * height
    out = b"BM" + struct.pack("<IIII", size, 0, offset, 40)
    out += struct.pack("<iiHHIIiiII", width, -height if top_down else height, 1, bits, 0, 0,
                       2835, 2835, table if table != (1 << bits) else 0, 0)
    for k in range(table):
        out += bytes([(k * 40) & 255, (k * 90) & 255, (255 - k * 7) & 255, 0])
    order = rows if top_down else list(reversed(rows))
    for row in order:
        line = bytearray(row_size)
        for x, v in enumerate(row):
            if bits == 1:
                line[x // 8] |= (v & 1) << (7 - x % 8)
            elif bits == 4:
                line[x // 2] |= (v & 15) << (4 if x % 2 == 0 else 0)
            elif bits == 8:
                line[x] = v
            else:
                line[3 * x:3 * x + 3] = bytes([v * 40 & 255, v * 90 & 255, 255 - v * 7 & 255])
        out += bytes(line)
    return out


def lzw(indices, min_code_size, clear_after=0):
    out = bytearray()
    acc = nbits = 0
    clear = 1 << min_code_size
    state = {}

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += state["width"]
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8

    def reset():
        emit(clear)
        state.update(dict={}, next=clear + 2, width=min_code_size + 1, since=0)

    state["width"] = min_code_size + 1
    reset()
    prefix = indices[0]
    for c in indices[1:]:
        key = (prefix, c)
        if key in state["dict"]:
            prefix = state["dict"][key]
            continue
        emit(prefix)
        state["since"] += 1
        state["dict"][key] = state["next"]
        state["next"] += 1
        if state["next"] > (1 << state["width"]) and state["width"] < 12:
            state["width"] += 1
        if state["next"] == 4096 or (clear_after and state["since"] >= clear_after):
            reset()
        prefix = c
    emit(prefix)
    emit(clear + 1)
    if nbits:
        out.append(acc & 255)
    return bytes(out)


def gif(rows, global_bits, min_code_size, interlaced=False, local_bits=0, extension=False,
        clear_after=0):
    height, width = len(rows), len(rows[0])
    out = b"GIF87a" + struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (global_bits - 1), 0, 0)
    for k in range(1 << global_bits):
        out += bytes([(k * 37) & 255, (k * 91) & 255, (k * 13) & 255])
    if extension:
        text = b"seed"
        out += bytes([0x21, 0xFE, len(text)]) + text + b"\0"
    flags = (0x40 if interlaced else 0) | ((0x80 | (local_bits - 1)) if local_bits else 0)
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, flags)
    for k in range(1 << local_bits if local_bits else 0):
        out += bytes([(k * 11) & 255, (k * 5) & 255, (k * 3) & 255])
    if interlaced:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2))
                 for y in range(start, height, step)]
    else:
        order = range(height)
    data = lzw([v for y in order for v in rows[y]], min_code_size, clear_after)
    out += bytes([min_code_size])
    for at in range(0, len(data), 255):
        chunk = data[at:at + 255]
        out += bytes([len(chunk)]) + chunk
    return out + b"\0\x3B"


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "bmp_1bit.bmp": bmp(pattern(13, 5, 2), 1, 2),
        "bmp_4bit.bmp": bmp(pattern(9, 4, 16), 4, 16),
        "bmp_8bit.bmp": bmp(pattern(7, 6, 20), 8, 20),
        "bmp_8bit_topdown.bmp": bmp(pattern(6, 5, 256), 8, 256, top_down=True),
        "bmp_24bit.bmp": bmp(pattern(5, 3, 4), 24, 0),
        "gif_1bit.gif": gif(pattern(13, 5, 2), 1, 2),
        "gif_4bit_clear.gif": gif(pattern(20, 8, 16), 4, 4, clear_after=5),
        "gif_8bit_ext.gif": gif(pattern(17, 9, 256), 8, 8, extension=True),
        "gif_interlaced.gif": gif(pattern(7, 10, 8), 3, 3, interlaced=True),
        "gif_local_table.gif": gif(pattern(10, 6, 64), 1, 8, local_bits=8),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
