#!/usr/bin/env python3
"""Draws the program icon (a teal tile with a white T) and writes app_icon.ico: 256, 64, 48, 32 and 16
pixels, 32-bit RGBA, each stored as PNG. Standard library only; run it again after changing the artwork."""
import struct
import zlib

SIZES = [256, 64, 48, 32, 16]
SUPERSAMPLE = 4
TOP_LEFT = (0x14, 0xB8, 0xA6)
BOTTOM_RIGHT = (0x0F, 0x5E, 0x59)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def pixel(u, v):
    """Colour at (u, v) in the unit square: (r, g, b, a) with 0..1 coverage in a."""
    if not inside_rounded(u, v, 0.02, 0.02, 0.98, 0.98, 0.22):
        return None
    bar = inside_rounded(u, v, 0.22, 0.22, 0.78, 0.38, 0.07)  # the cross bar of the T
    stem = inside_rounded(u, v, 0.42, 0.22, 0.58, 0.80, 0.07)
    if bar or stem:
        return (255, 255, 255)
    t = (u + v) / 2
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP_LEFT, BOTTOM_RIGHT))


def render(size):
    rows = []
    n = SUPERSAMPLE
    for y in range(size):
        row = bytearray([0])  # PNG filter: none
        for x in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    c = pixel((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    if c is not None:
                        r += c[0]; g += c[1]; b += c[2]; a += 1
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // (n * n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8 bits per channel, RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    images = [render(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        side = 0 if size == 256 else size  # 0 means 256 in an icon directory
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open("app_icon.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
