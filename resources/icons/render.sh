#!/usr/bin/env bash
# Renders the icon's fixed sizes from zemba.svg (Debian: librsvg2-bin). Run after changing
# the drawing; the PNG files are kept in the source tree so that building needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" zemba.svg -o "zemba-$size.png"
done
cp zemba-64.png ../zemba.png # the window's own icon
