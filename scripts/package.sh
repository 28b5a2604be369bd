#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kalo's Debian package: installs what is missing, builds a release for /usr and runs
# cpack. Prints the path of the .deb on its last line; install it with
#   sudo apt-get install ./build/package/kalo_*.deb
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$("$top/scripts/setup.sh" package | tail -n 1)
cd "$dir"
rm -f kalo_*.deb
cpack -G DEB >&2
deb=$(ls "$dir"/kalo_*.deb)
dpkg-deb --info "$deb" >&2
echo "$deb"
