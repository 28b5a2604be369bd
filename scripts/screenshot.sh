#!/usr/bin/env bash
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
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home"/{home,data,config/quellmark,cache,runtime}
chmod 700 "$home/runtime"
# A first start (sample document and welcome sheet) in a window of a readable size.
printf '[General]\nmainwindow=40 40 560 420\n' > "$home/config/quellmark/kalo2.conf"
env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" LC_ALL=en_US.UTF-8 \
    LANGUAGE= QT_QPA_PLATFORM=xcb "$kalo" &
pid=$!

find_window() { xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1; }
for _ in $(seq 100); do
    sheet=$(find_window '^Welcome to Kalo$') && [ -n "$sheet" ] && break
    sleep 0.2
done
[ -n "${sheet:-}" ] || { echo "screenshot: no welcome sheet" >&2; exit 1; }
# Continue: the picture shows the document, not the greeting.
xdotool windowfocus --sync "$sheet" key Return
window=$(find_window '^Kalo$')
xdotool windowfocus --sync "$window"
# Every line's result has been laid out well before this; the engine answers in milliseconds.
sleep 2
mkdir -p "$(dirname "$out")"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$out"
echo "$out"
