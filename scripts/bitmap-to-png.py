#!/usr/bin/env python3
"""Writes a 24-bit Windows bitmap as a PNG of the same pixels, for the page.

Usage: bitmap-to-png.py BITMAP PNG

The desktop draws a bitmap with its bottom-left pixel's colour taken as transparent
(toolkit/qt/picture_widget.cpp); the PNG has that colour transparent, so that the page shows the
same pixels on a screen of scale 1. A picture of few colours is written with a palette, the
smallest PNG of it.
"""
import struct
import sys
import zlib


def read_bitmap(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a Windows bitmap")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        sys.exit(f"{path}: {bits} bits a pixel, compression {compression}: only 24-bit, uncompressed")
    stride = (width * 3 + 3) // 4 * 4
    bottom_up = height > 0
    height = abs(height)
    rows = []
    for y in range(height):
        at = offset + (height - 1 - y if bottom_up else y) * stride
        rows.append([tuple(data[at + 3 * x:at + 3 * x + 3][::-1]) for x in range(width)])
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, width, height, rows, key):
    colours = sorted({c for row in rows for c in row}, key=lambda c: c != key)
    if len(colours) > 256:
        sys.exit("more than 256 colours: not written")
    depth = next(d for d in (1, 2, 4, 8) if len(colours) <= 1 << d)
    index = {c: i for i, c in enumerate(colours)}
    raw = bytearray()
    for row in rows:
        raw.append(0)
        bits = 0
        count = 0
        for c in row:
            bits = bits << depth | index[c]
            count += depth
            if count == 8:
                raw.append(bits)
                bits = count = 0
        if count:
            raw.append(bits << (8 - count))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in colours))
    png += chunk(b"tRNS", b"\x00")  # the key, first in the palette, alone is transparent
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    bitmap, png = sys.argv[1:3]
    width, height, rows = read_bitmap(bitmap)
    write_png(png, width, height, rows, key=rows[-1][0])


if __name__ == "__main__":
    main()
