#!/usr/bin/env python3
"""Draws the sample pictures of assets/skins/pics as PNG files.

The pictures are ours, drawn here pixel by pixel, so that the skin build has
real PNGs to convert. Run it again after changing a picture; the PNGs are
committed beside the skins that use them.
"""
import os
import struct
import zlib


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def frame(x, y):
    # A 24 x 24 frame: a 4-pixel dark border, a light middle, transparent corners.
    corner = (x < 2 or x > 21) and (y < 2 or y > 21)
    if corner:
        return (0, 0, 0, 0)
    if x < 4 or x > 19 or y < 4 or y > 19:
        return (40, 60, 90, 255)
    return (200, 210, 230, 255)


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "skins", "pics")
os.makedirs(here, exist_ok=True)
png(os.path.join(here, "frame.png"), 24, 24, frame)
