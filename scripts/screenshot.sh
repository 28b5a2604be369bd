#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshot: Kalo's window with the sample document, on an X server of its
# own with a temporary home, so the user's document and settings stay out of it.
#   scripts/screenshot.sh [path/to/kalo]    (default: a release build) -> docs/screenshot.png
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kalo=${1:-}
if [ -z "$kalo" ]; then
    kalo="$("$top/scripts/setup.sh" release | tail -n 1)/app/kalo"
fi
out="$top/docs/screenshot.png"

if [ -z "${KALO_SCREENSHOT_INNER:-}" ]; then
    export KALO_SCREENSHOT_INNER=1
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
        dbus-run-session -- "$0" "$kalo"
fi

home=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home"/{home,data,config/quellmark,cache,runtime}
chmod 700 "$home/runtime"
# A later start with the sample document, in a window of a readable size: the picture shows the
# calculator, not the first start's greeting.
printf '[General]\nfirstRun=false\nmainwindow=40 40 560 420\n' > "$home/config/quellmark/kalo2.conf"
mkdir -p "$home/data/com.quellmark.kalo2"
python3 - "$top/resources/Sample.txt" "$home/data/com.quellmark.kalo2/current" <<'PY'
import sys
from xml.sax.saxutils import escape
text = open(sys.argv[1], encoding="utf-8").read().rstrip("\n")
with open(sys.argv[2], "w", encoding="utf-8") as current:
    current.write('<?xml version="1.0" encoding="UTF-8"?>\n<content>\n'
                  f"  <text>{escape(text)}</text>\n  <maxfrdigits>2</maxfrdigits>\n"
                  "  <resultPaneEm>9</resultPaneEm>\n</content>\n")
PY
env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=en_US.UTF-8 \
    LANGUAGE= QT_QPA_PLATFORM=xcb "$kalo" &
pid=$!

for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Kalo$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "${window:-}" ] || { echo "screenshot: no Kalo window" >&2; exit 1; }
xdotool mousemove 0 0
# Every line's result has been laid out well before this; the engine answers in milliseconds.
sleep 2
mkdir -p "$(dirname "$out")"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$out"
echo "$out"
