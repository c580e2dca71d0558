#!/usr/bin/env python3
"""The program's bitmap as the page shows it: a PNG of the same pixels, with the colour of the
bitmap's bottom-left pixel made transparent, as the desktop masks it when it draws the picture
(toolkit/qt/picture_widget.cpp). Reads the uncompressed 24-bit bitmaps the program carries.

Usage: bitmap-to-png.py BITMAP PNG
"""
import struct
import sys
import zlib


def read_bitmap(data):
    if data[:2] != b"BM":
        raise ValueError("not a bitmap")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        raise ValueError(f"a bitmap of {bits} bits, compression {compression}: not read here")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y  # bottom-up unless the height is negative
        line = data[offset + stored * stride: offset + stored * stride + width * 3]
        rows.append([tuple(line[x * 3: x * 3 + 3][::-1]) for x in range(width)])
    return width, abs(height), rows


def png(width, height, rows):
    key = rows[-1][0]
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes((0, 0, 0, 0)) if pixel == key else bytes(pixel + (255,))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        width, height, rows = read_bitmap(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(png(width, height, rows))


if __name__ == "__main__":
    main()
