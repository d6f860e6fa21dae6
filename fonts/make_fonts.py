#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the Web Hebrew font family from the Liberation 2 fonts.

Each font keeps every glyph and every character it had; the 27 Hebrew letters (U+05D0 to
U+05EA) are also reached at the 8-bit positions 0xE0 to 0xFA (U+00E0 to U+00FA), which is
what makes 8-bit Web Hebrew text show as Hebrew. The names change as the SIL Open Font
License asks of a modified font: the reserved names of the originals are not used as the
family, full, unique or PostScript name, and the typographic and WWS names are dropped.

usage: make_fonts.py SOURCE_FOLDER OUTPUT_FOLDER
"""

import os
import sys

from fontTools.ttLib import TTFont

FAMILIES = {"Mono": "Monospace", "Sans": "Sans", "Serif": "Serif"}
STYLES = {"Regular": "Regular", "Bold": "Bold", "Italic": "Italic", "BoldItalic": "Bold Italic"}

HEBREW_FIRST = 0x05D0
LATIN_FIRST = 0xE0
LETTERS = 27

# Family, style, unique, full, PostScript name and description are written anew; none of
# them keeps an original name. The typographic and WWS names are dropped.
RENAMED = (1, 2, 3, 4, 6, 10)
DROPPED = (16, 17, 21, 22)


def output_name(family, style):
    return "WebHebrew%s-%s.ttf" % (FAMILIES[family], style)


def convert(source, target, family, style):
    font = TTFont(source, recalcTimestamp=False)
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue  # the Macintosh Roman table keeps its own 8-bit meaning
        for i in range(LETTERS):
            glyph = table.cmap.get(HEBREW_FIRST + i)
            if glyph is None:
                raise SystemExit("%s has no glyph for U+%04X" % (source, HEBREW_FIRST + i))
            table.cmap[LATIN_FIRST + i] = glyph

    family_name = "Web Hebrew " + FAMILIES[family]
    style_name = STYLES[style]
    full_name = family_name if style_name == "Regular" else family_name + " " + style_name
    postscript = "WebHebrew%s-%s" % (FAMILIES[family], style)
    name = font["name"]
    version = name.getDebugName(5) or ""
    description = name.getDebugName(10) or ""
    name.names = [r for r in name.names if r.nameID not in RENAMED + DROPPED]
    values = {
        1: family_name,
        2: style_name,
        3: "%s; %s; Zemba" % (full_name, version),
        4: full_name,
        6: postscript,
        10: ("%s: a modified version with the Hebrew letters also at U+00E0-U+00FA "
             "for 8-bit Web Hebrew text (see FONTLOG.txt). %s" % (family_name, description)).strip(),
    }
    for name_id, value in values.items():
        name.setName(value, name_id, 3, 1, 0x409)
        name.setName(value, name_id, 1, 0, 0)
    font.save(target)


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    source_folder, output_folder = argv[1], argv[2]
    os.makedirs(output_folder, exist_ok=True)
    for family in FAMILIES:
        for style in STYLES:
            source = os.path.join(source_folder, "Liberation%s-%s.ttf" % (family, style))
            target = os.path.join(output_folder, output_name(family, style))
            convert(source, target + ".tmp", family, style)
            os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main(sys.argv)
