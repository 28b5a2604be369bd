#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Kalo's package on a fresh, minimal Debian 12 (debootstrap, in a chroot) the way a
# user does, with `apt-get install ./kalo_*.deb`, then starts Kalo from its desktop entry under
# Xvfb and checks that its window shows, that kalocalc answers and that the document is kept.
#
#   sudo scripts/check-package.sh [--no-recommends] [path/to/kalo_*.deb]
#
# Needs root (chroot, mounts) and Debian's mirror. Without a package path it builds one with
# scripts/package.sh. The minimal system is downloaded once and kept in build/debian12;
# every run starts from a fresh copy of it. Prints the installed files and a screenshot path.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
recommends=1
if [ "${1:-}" = "--no-recommends" ]; then
    recommends=0
    shift
fi
[ "$(id -u)" = 0 ] || { echo "check-package.sh: run it as root (it uses chroot)" >&2; exit 2; }
for tool in debootstrap Xvfb xdotool xwd xwdtopnm pnmtopng; do
    command -v "$tool" > /dev/null || {
        echo "check-package.sh: $tool is missing (apt-get install debootstrap xvfb xdotool" \
            "x11-apps netpbm)" >&2
        exit 2
    }
done
deb=${1:-$("$top/scripts/package.sh" | tail -n 1)}
deb=$(realpath "$deb")

work="$top/build/debian12"
pristine="$work/minbase.tar.gz"
root="$work/root"
mkdir -p "$work"
if [ ! -f "$pristine" ]; then
    echo "== debootstrap: a minimal Debian 12" >&2
    rm -rf "$work/bootstrap"
    debootstrap --variant=minbase bookworm "$work/bootstrap" http://deb.debian.org/debian >&2
    tar -C "$work/bootstrap" -czf "$pristine" .
    rm -rf "$work/bootstrap"
fi

# Processes running inside the chroot, optionally only those of one command name.
chrooted() {
    local process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2> /dev/null)" = "$root" ] || continue
        [ -z "${1:-}" ] || [ "$(cat "$process/comm" 2> /dev/null)" = "$1" ] || continue
        echo "${process#/proc/}"
    done
}

display=:$((90 + RANDOM % 9))
# The id of the first visible window whose title matches, waiting up to 30 seconds.
wait_for_window() {
    local found
    for _ in $(seq 1 60); do
        found=$(DISPLAY=$display xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) || true
        [ -n "$found" ] && { echo "$found"; return; }
        sleep 0.5
    done
}
cleanup() {
    set +e
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null
    chrooted | xargs -r kill 2> /dev/null
    sleep 1
    for mount in tmp/.X11-unix sys dev proc; do
        mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
}
trap cleanup EXIT

rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xzf "$pristine"
cat > "$root/etc/apt/sources.list" << 'EOF'
deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /sys "$root/sys"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

echo "== apt-get install ./$(basename "$deb")" >&2
cp "$deb" "$root/tmp/"
options=(-y)
[ "$recommends" = 1 ] || options+=(--no-install-recommends)
chroot "$root" apt-get update -q > "$work/apt.log"
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install "${options[@]}" \
    "/tmp/$(basename "$deb")" >> "$work/apt.log" 2>&1 || {
    tail -n 30 "$work/apt.log" >&2
    exit 1
}
grep -E "newly installed" "$work/apt.log" >&2
# What any desktop has: a launcher for desktop entries and a session bus.
chroot "$root" apt-get install -y -q --no-install-recommends libglib2.0-bin dbus-daemon \
    >> "$work/apt.log" 2>&1
chroot "$root" useradd -m tester

echo "== installed files" >&2
chroot "$root" dpkg -L kalo | grep -v '^/\.$' | while read -r path; do
    [ -d "$root$path" ] || echo "$path"
done

echo "== kalocalc" >&2
echo "Rent: 1200
Food: 230 + 45
total" | chroot "$root" su tester -c 'LANG=C.UTF-8 kalocalc'

echo "== Kalo from its desktop entry" >&2
Xvfb "$display" -screen 0 1280x900x24 > /dev/null 2>&1 &
xvfb=$!
sleep 1
cat > "$root/tmp/launch.sh" << EOF
export DISPLAY=$display LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/tester-runtime
mkdir -p \$XDG_RUNTIME_DIR && chmod 700 \$XDG_RUNTIME_DIR
exec dbus-run-session -- sh -c 'gio launch /usr/share/applications/com.quellmark.kalo2.desktop; sleep 3600'
EOF
chmod 755 "$root/tmp/launch.sh"
chroot "$root" su - tester -c /tmp/launch.sh > "$work/kalo.log" 2>&1 &
window=$(wait_for_window '^Kalo$')
if [ -z "$window" ]; then
    echo "check-package.sh: no Kalo window appeared; its output:" >&2
    cat "$work/kalo.log" >&2
    exit 1
fi
echo "window $window: $(DISPLAY=$display xdotool getwindowname "$window")"
# The first start greets with the welcome sheet; its Continue button sits at its lower right.
sheet=$(wait_for_window '^Welcome to Kalo$')
[ -n "$sheet" ] || { echo "check-package.sh: no welcome sheet on the first start" >&2; exit 1; }
echo "welcome sheet $sheet: $(DISPLAY=$display xdotool getwindowname "$sheet")"
sleep 1
DISPLAY=$display xwd -id "$sheet" -silent | xwdtopnm 2> /dev/null | pnmtopng > "$work/welcome.png"
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$sheet")"
DISPLAY=$display xdotool mousemove --window "$sheet" $((WIDTH - 60)) $((HEIGHT - 28)) click 1
sleep 1
if DISPLAY=$display xdotool search --onlyvisible --name '^Welcome to Kalo$' > /dev/null; then
    echo "check-package.sh: Continue did not close the welcome sheet" >&2
    exit 1
fi
DISPLAY=$display xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$work/installed.png"
# The first start keeps the sample document.
stored="$root/home/tester/.local/share/com.quellmark.kalo2/current"
for _ in $(seq 1 20); do
    [ -f "$stored" ] && break
    sleep 0.5
done
chrooted kalo | xargs -r kill -TERM
sleep 2
[ -f "$stored" ] || { echo "check-package.sh: no document was kept" >&2; exit 1; }
echo "document kept: ${stored#"$root"} ($(wc -c < "$stored") bytes)"
echo "screenshots: $work/welcome.png $work/installed.png"
echo "check-package.sh: the package installs and Kalo starts from its desktop entry"
