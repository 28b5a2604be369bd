#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with assertions, and runs the whole suite.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$("$top/scripts/setup.sh" test | tail -n 1)
cd "$dir"
ctest --output-on-failure --timeout 600 "$@"
