#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the generated Web Hebrew fonts against the fonts they were made from.

usage: fonts_test.py FONT_FOLDER SOURCE_FOLDER
"""

import os
import sys

from fontTools.ttLib import TTFont

RESERVED = ("liberation", "arimo", "tinos", "cousine")
FAMILIES = {"Monospace": "Mono", "Sans": "Sans", "Serif": "Serif"}
STYLES = {"Regular": "Regular", "Bold": "Bold", "Italic": "Italic", "BoldItalic": "Bold Italic"}
LATIN = range(0xE0, 0xFB)


def check(path, source_path, family, style):
    errors = []
    font, source = TTFont(path), TTFont(source_path)
    for table in (t for t in font["cmap"].tables if t.isUnicode()):
        for code in LATIN:
            hebrew = code - 0xE0 + 0x05D0
            if table.cmap.get(code) is None or table.cmap.get(code) != table.cmap.get(hebrew):
                errors.append("U+%04X does not draw U+%04X (cmap %d/%d)"
                              % (code, hebrew, table.platformID, table.platEncID))
    # Every other character maps to the glyph it had, and the glyphs themselves are the same.
    new, old = font.getBestCmap(), source.getBestCmap()
    changed = sorted(c for c in set(new) | set(old) if c not in LATIN and new.get(c) != old.get(c))
    if changed:
        errors.append("characters remapped: " + ", ".join("U+%04X" % c for c in changed[:10]))
    if font.getGlyphOrder() != source.getGlyphOrder():
        errors.append("the glyph set changed")
    for code in range(0x20, 0x7F):
        glyph = old[code]
        if font["glyf"][glyph].compile(font["glyf"]) != source["glyf"][glyph].compile(source["glyf"]):
            errors.append("the outline of %r changed" % chr(code))

    names = font["name"]
    expected = {1: "Web Hebrew " + family, 2: STYLES[style]}
    for name_id, value in expected.items():
        if names.getDebugName(name_id) != value:
            errors.append("name %d is %r, not %r" % (name_id, names.getDebugName(name_id), value))
    for record in names.names:
        text = record.toUnicode()
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 18, 21, 22) and any(
                r in text.lower() for r in RESERVED):
            errors.append("name %d keeps a reserved name: %r" % (record.nameID, text))
        if record.nameID in (16, 17, 21, 22):
            errors.append("name %d is still there" % record.nameID)
    if names.getDebugName(0) != source["name"].getDebugName(0):
        errors.append("the copyright notice changed")
    return errors


def main(argv):
    folder, source_folder = argv[1], argv[2]
    failed = passed = 0
    for family, source_family in FAMILIES.items():
        for style in STYLES:
            name = "WebHebrew%s-%s.ttf" % (family, style)
            source = os.path.join(source_folder, "Liberation%s-%s.ttf" % (source_family, style))
            errors = check(os.path.join(folder, name), source, family, style)
            for e in errors:
                print("FAIL: %s: %s" % (name, e))
            failed += bool(errors)
            passed += not errors
    for text in ("OFL.txt", "FONTLOG.txt"):
        if not os.path.isfile(os.path.join(folder, text)):
            print("FAIL: %s is missing beside the fonts" % text)
            failed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
