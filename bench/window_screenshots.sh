#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens Kalo's real window on a document of many lines, on an X server of its own with a
# temporary home, and grabs the window 100 ms and 1 s after it maps: what a user sees while a
# long document opens.
#   bench/window_screenshots.sh path/to/kalo LINES OUTPUT_FOLDER
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kalo=$1
lines=$2
out=$3

if [ -z "${KALO_SCREENSHOT_INNER:-}" ]; then
    export KALO_SCREENSHOT_INNER=1
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
        dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$home"/{home,data,config/quellmark,cache,runtime,documents} "$out"
chmod 700 "$home/runtime"
printf '[General]\nfirstRun=false\nmainwindow=40 40 640 520\n' > "$home/config/quellmark/kalo2.conf"
mkdir -p "$home/data/com.quellmark.kalo2"
python3 "$top/bench/generate_documents.py" "$home/documents" >/dev/null
python3 - "$home/documents/mixed-$lines.txt" "$home/data/com.quellmark.kalo2/current" <<'PY'
import sys
from xml.sax.saxutils import escape
text = open(sys.argv[1], encoding="utf-8").read().rstrip("\n")
with open(sys.argv[2], "w", encoding="utf-8") as current:
    current.write('<?xml version="1.0" encoding="UTF-8"?>\n<content>\n'
                  f"  <text>{escape(text)}</text>\n  <maxfrdigits>2</maxfrdigits>\n"
                  "  <resultPaneEm>9</resultPaneEm>\n</content>\n")
PY
grab() {
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$out/$1"
    echo "$out/$1"
}
start=$(date +%s.%N)
env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=en_US.UTF-8 \
    LANGUAGE= QT_QPA_PLATFORM=xcb "$kalo" &
pid=$!
for _ in $(seq 2000); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Kalo$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.01
done
[ -n "${window:-}" ] || { echo "no Kalo window" >&2; exit 1; }
mapped=$(date +%s.%N)
echo "window mapped $(echo "$mapped - $start" | bc) s after start"
sleep 0.1
grab "window-${lines}-100ms.png"
sleep 0.9
grab "window-${lines}-1s.png"
sleep 4
grab "window-${lines}-5s.png"
