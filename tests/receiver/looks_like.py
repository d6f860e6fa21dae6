#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a picture of a word looks like a reference picture rather than another one.

Each picture's ink (its pixels darker than mid-grey) is moved to the top left corner of its
bounding box, so that where the word stands and the size of the picture do not count. The
picture looks like the reference when their inks differ in at most 5 % of the pixels inked in
either, and the other reference differs from it by more. Pictures are binary PPM or PGM
files, as X11 programs and pango-view's FreeType back end write them.

usage: looks_like.py PICTURE REFERENCE OTHER
"""
import sys

MOST_DIFFERENT = 0.05


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, i = [], 0
    while len(fields) < 4:
        while data[i : i + 1].isspace():
            i += 1
        if data[i : i + 1] == b"#":
            i = data.index(b"\n", i)
            continue
        j = i
        while not data[j : j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    i += 1  # the one blank after the header
    magic, width, height = fields[0], int(fields[1]), int(fields[2])
    if magic not in (b"P5", b"P6") or fields[3] != b"255":
        sys.exit(f"{path}: not a binary 8-bit PGM or PPM picture")
    channels = 3 if magic == b"P6" else 1
    pixels = data[i : i + width * height * channels]
    grey = [sum(pixels[k : k + channels]) // channels for k in range(0, len(pixels), channels)]
    return width, grey


def ink(path):
    width, grey = read_pnm(path)
    points = [(k % width, k // width) for k, value in enumerate(grey) if value < 128]
    if not points:
        sys.exit(f"{path}: the picture is empty")
    left = min(x for x, _ in points)
    top = min(y for _, y in points)
    return {(x - left, y - top) for x, y in points}


def difference(a, b):
    return len(a ^ b) / len(a | b)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    picture, reference, other = (ink(path) for path in sys.argv[1:])
    near, far = difference(picture, reference), difference(picture, other)
    print(f"differs from the reference in {near:.1%} of the ink, from the other in {far:.1%}")
    return 0 if near <= MOST_DIFFERENT and far > near else 1


if __name__ == "__main__":
    sys.exit(main())
