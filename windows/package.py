#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the Windows program together for handing out.

  package.py zip OUT.zip --exe ZEMBA.EXE --fonts FONT-FOLDER --license LICENSE
             --readme README.txt.in --version VERSION
      the portable zip: a folder Zemba\\ with ZEMBA.EXE, README.txt, LICENSE.txt and fonts\\
      (the fonts with OFL.txt and FONTLOG.txt)
  package.py stage FOLDER (same options)
      the same files in a folder, for the installer's script to take
  package.py fonts-nsh OUT.nsh --fonts FONT-FOLDER
      the installer's list of fonts: one line a font with its file and the name Windows
      registers it under ("Web Hebrew Sans Bold (TrueType)")

The text files are written with CR LF line ends, as Windows' own editors expect. The zip is
the same to the byte for the same inputs: its entries in a fixed order, every date
SOURCE_DATE_EPOCH (the earliest a zip can hold when unset or before 1980), fixed modes.
"""

import argparse
import os
import sys
import time
import zipfile

FONT_TEXTS = ("OFL.txt", "FONTLOG.txt")


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def font_files(folder):
    fonts = sorted(n for n in os.listdir(folder) if n.lower().endswith((".ttf", ".otf")))
    if not fonts:
        sys.exit("package.py: no fonts in %s" % folder)
    return fonts


def read(path):
    with open(path, "rb") as f:
        return f.read()


def entries(args):
    """The files of the folder Zemba\\ in order: (name inside it, bytes)."""
    readme = read(args.readme).replace(b"@VERSION@", args.version.encode("ascii"))
    files = [
        ("ZEMBA.EXE", read(args.exe)),
        ("README.txt", crlf(readme)),
        ("LICENSE.txt", crlf(read(args.license))),
    ]
    for name in font_files(args.fonts):
        files.append(("fonts/" + name, read(os.path.join(args.fonts, name))))
    for name in FONT_TEXTS:
        files.append(("fonts/" + name, crlf(read(os.path.join(args.fonts, name)))))
    return files


def zip_date():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or 0)
    return max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))


def make_zip(args):
    date = zip_date()
    tmp = args.out + ".part"
    with zipfile.ZipFile(tmp, "w") as z:

        def add(name, data, mode):
            info = zipfile.ZipInfo(name, date)
            info.create_system = 0  # MS-DOS: no Unix owner or mode kept
            info.external_attr = mode
            info.compress_type = zipfile.ZIP_STORED if data is None else zipfile.ZIP_DEFLATED
            z.writestr(info, b"" if data is None else data, compresslevel=9)

        add("Zemba/", None, 0x10)  # the folder's directory attribute
        add("Zemba/fonts/", None, 0x10)
        for name, data in entries(args):
            add("Zemba/" + name, data, 0x20)  # the archive attribute, as Windows sets it
    os.replace(tmp, args.out)


def stage(args):
    os.makedirs(os.path.join(args.out, "fonts"), exist_ok=True)
    for name, data in entries(args):
        path = os.path.join(args.out, *name.split("/"))
        try:
            if read(path) == data:
                continue
        except FileNotFoundError:
            pass
        with open(path, "wb") as f:
            f.write(data)


def fonts_nsh(args):
    from fontTools.ttLib import TTFont

    lines = ["; The fonts the installer adds for the user (made by windows/package.py)."]
    for name in font_files(args.fonts):
        font = TTFont(os.path.join(args.fonts, name), lazy=True)
        full = font["name"].getDebugName(4)
        font.close()
        if not full or any(c in full for c in '"$`\r\n'):
            sys.exit("package.py: %s has no full name the installer can use" % name)
        lines.append('!insertmacro ${FONT_MACRO} "%s" "%s (TrueType)"' % (name, full))
    data = ("\n".join(lines) + "\n").encode("ascii")
    try:
        if read(args.out) == data:
            return
    except FileNotFoundError:
        pass
    with open(args.out, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("zip", "stage", "fonts-nsh"))
    parser.add_argument("out")
    parser.add_argument("--exe")
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--license")
    parser.add_argument("--readme")
    parser.add_argument("--version")
    args = parser.parse_args()
    if args.what == "fonts-nsh":
        fonts_nsh(args)
        return
    for option in ("exe", "license", "readme", "version"):
        if getattr(args, option) is None:
            parser.error("--%s is needed" % option)
    (make_zip if args.what == "zip" else stage)(args)


if __name__ == "__main__":
    main()
