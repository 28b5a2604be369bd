// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrayAnchorExport.h"

TRAYANCHOR_EXPORT extern const double TrayAnchorVersionNumber;
// A what(1) identification string, ending in a line feed.
TRAYANCHOR_EXPORT extern const char TrayAnchorVersionString[];
