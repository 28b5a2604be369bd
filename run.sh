#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds a release of Kalo, the login launcher that its start at login
# runs and kalocalc (nothing else), and starts Kalo.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$("$top/scripts/setup.sh" release kalo kalo2helper kalocalc | tail -n 1)
exec "$dir/app/kalo" "$@"
