#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds a release, and starts Kalo.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$("$top/scripts/setup.sh" release | tail -n 1)
if [ -x "$dir/app/kalo" ]; then
    exec "$dir/app/kalo" "$@"
fi
exec "$dir/tools/kalocalc" "$top/resources/Sample.txt"
