#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up for run.sh and test.sh: install what is missing, then configure and build.
#   scripts/setup.sh release|test|package [TARGET ...]
# Builds the targets named, or everything. Prints the build directory on its last line.
set -euo pipefail
kind=${1:?release or test}
shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-svg-dev libgl-dev libxkbcommon-dev
    # Qt's own words in the user's language: its dialogs, key names ("Strg+Q"), the shortcut
    # field's "Press shortcut".
    qt6-translations-l10n
    # The global hot key grabs its key on the X server through xcb; on Wayland it asks the
    # desktop portal, whose interface descriptions the client and the tests' stand-in are
    # built from, and names the key as xkbcommon does.
    libxcb1-dev xdg-desktop-portal-dev
    # Kalo as a native Wayland client, tested in a headless weston.
    qt6-wayland weston
    libicu-dev libxml2-dev libboost-dev libbenchmark-dev
    python3 bc xvfb xauth xdotool dbus dbus-x11
    # The suite checks that every C++ file is formatted as .clang-format says.
    clang-format
    # Long fuzz runs of the storage readers use libFuzzer, which comes with clang (see README).
    clang libclang-rt-14-dev
    # A small XEmbed system tray for the menu-bar mode's end-to-end tests.
    trayer
    # A window manager for the title bar's end-to-end test, which runs with one and without.
    openbox
    # gio: the tests start autostart entries the way GNOME's session does.
    libglib2.0-bin
    # fontconfig maps "Helvetica" to URW's Nimbus Sans (metric-compatible) and
    # "Lucida Grande", which has no free twin, to the default sans face, DejaVu Sans.
    fonts-urw-base35 fonts-dejavu-core
    # The application icon's PNG sizes are rendered from its SVG; the tests validate the
    # desktop entry and the AppStream metainfo; cpack's .deb needs dpkg-shlibdeps and file.
    librsvg2-bin desktop-file-utils appstream dpkg-dev file
    # scripts/screenshot.sh grabs the window with xwd and turns it into a PNG.
    x11-apps netpbm
    # The offline test traces every connection an unconfigured Kalo makes; the download tests
    # serve a gzip bomb made with zlib.
    strace zlib1g-dev
    # bench/run takes each program's peak memory from GNU time, which measures the program
    # itself rather than the harness that starts it.
    time
    # The screen-reader test starts the desktop's accessibility bus and reads Kalo's window
    # through it with a small client on Debian's Python.
    at-spi2-core python3-gi gir1.2-atspi-2.0
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

case "$kind" in
    release) dir="$top/build/release"; cfg=(-DCMAKE_BUILD_TYPE=Release) ;;
    # Optimised, but with assertions and debug information.
    test) dir="$top/build/test"; cfg=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" -DKALO_WERROR=ON -DKALO_TEST_HOOKS=ON) ;;
    # What scripts/package.sh turns into a .deb: installed under /usr, no tests.
    package) dir="$top/build/package"; cfg=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
        -DKALO_BUILD_TESTS=OFF -DKALO_BUILD_BENCH=OFF) ;;
    *) echo "usage: $0 release|test|package [TARGET ...]" >&2; exit 2 ;;
esac

cmake -S "$top" -B "$dir" "${cfg[@]}" >&2
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}" >&2
echo "$dir"
