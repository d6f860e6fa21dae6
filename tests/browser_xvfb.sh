#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy Unicode in a real browser: lines pasted into Zemba, copied with Copy Unicode, and the copy
# shown by Chromium in a <textarea> without a direction (a left-to-right paragraph, the web's
# default), with dir=auto and with dir=rtl. Each must look exactly as the line does in Zemba:
# the line's own characters (Copy All's bytes), drawn in the same field forced left to right.
set -u
zemba=${1:?usage: browser_xvfb.sh path/to/zemba}
. "$(dirname "$0")/xvfb_lib.sh"
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "SKIP: chromium is not installed"; exit 77; }
xvfb_require xclip convert compare /usr/bin/python3
xvfb_start
zemba_start


# Lines in reading order, as another program would hand them over: each is pasted into the
# line (which shows it as a right-to-left paragraph does), then copied back both ways.
lines=('Qt 6 (שלום) 2026' '"שלום, עולם!"' 'שלום!' 'שלום עולם' 'שלום 2026' 'כתובת: a@b.c.'
    'abc 12 שלום' '3 apples' '(א) ב [ג]')
: >"$work/pairs"
for text in "${lines[@]}"; do
    printf '\u200f%s' "$text" | xclip -selection clipboard -t UTF8_STRING -i
    wait_for 10 "'$text' in the clipboard" eval '[ -n "$(unicode_hex)" ]'
    keys ctrl+a ctrl+v
    copy alt+y
    shown=$clip
    copy ctrl+shift+c
    printf '%s|%s\n' "${shown// /}" "$(unicode_hex | tr -d ' ')" >>"$work/pairs"
done
zemba_quit

# One page: for each line, the line as shown and the copy in the three kinds of field, each
# field at a place of its own, the same font and size, left-aligned, no wrapping.
/usr/bin/python3 - "$work/pairs" "$work/page.html" <<'PY'
import html, sys
rows = [line.strip().split("|") for line in open(sys.argv[1]) if line.strip()]
css = ("body{margin:0;background:#fff}textarea{position:absolute;left:0;width:700px;height:34px;"
       "font:22px 'FreeMono';font-kerning:none;border:0;padding:0;margin:0;resize:none;overflow:hidden;"
       "white-space:pre;text-align:left;outline:none;background:#fff;color:#000}")
out = ["<!doctype html><meta charset=utf-8><style>", css, "</style>"]
for i, (shown, copied) in enumerate(rows):
    line = "".join(chr(0x5D0 + b - 0xE0) if 0xE0 <= b <= 0xFA else chr(b)
                   for b in bytes.fromhex(shown))
    text = bytes.fromhex(copied).decode("utf-8")
    fields = [(line, 'dir="ltr"', "unicode-bidi:bidi-override;direction:ltr;"),
              (text, "", ""), (text, 'dir="auto"', ""), (text, 'dir="rtl"', "")]
    for j, (value, attrs, style) in enumerate(fields):
        top = (i * 4 + j) * 40
        out.append(f'<textarea {attrs} readonly tabindex=-1 '
                   f'style="{style}top:{top}px">{html.escape(value)}</textarea>')
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(out))
PY
rows=$(wc -l <"$work/pairs")
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$work/browser"
    --window-size=720,$((rows * 160)) --screenshot="$work/page.png")
# As root Chromium starts only without its sandbox; users' runs keep it.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
timeout 60 "$browser" "${flags[@]}" "file://$work/page.html" >"$work/browser.log" 2>&1
[ -s "$work/page.png" ] || { cat "$work/browser.log"; fail "Chromium made no picture of the page"; }

field() { convert "$work/page.png" -crop "720x40+0+$(($1 * 40))" +repage "$2"; }
names=("no direction (left to right)" "dir=auto" "dir=rtl")
for ((i = 0; i < rows; i++)); do
    field $((i * 4)) "$work/line.png"
    # The line itself was drawn: its picture is not blank.
    [ "$(convert "$work/line.png" -format '%[fx:minima.intensity<0.5]' info:)" = 1 ] ||
        fail "line $((i + 1)): nothing was drawn"
    for j in 1 2 3; do
        field $((i * 4 + j)) "$work/copy.png"
        differ=$(compare -metric AE "$work/line.png" "$work/copy.png" null: 2>&1)
        [ "$differ" = 0 ] || {
            cp "$work/page.png" "${TMPDIR:-/tmp}/browser_xvfb_page.png"
            fail "'${lines[i]}': Chromium shows the copy in a textarea with ${names[j - 1]} unlike the line ($differ pixels differ; the page is in ${TMPDIR:-/tmp}/browser_xvfb_page.png)"
        }
    done
done
echo "PASS: Chromium showed each of $rows copies as the line in textareas left to right, dir=auto and dir=rtl"
