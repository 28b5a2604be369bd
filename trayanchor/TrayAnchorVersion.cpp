// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayAnchorVersion.h"

const double TrayAnchorVersionNumber = 1.0;
const char TrayAnchorVersionString[] = "@(#)PROGRAM:TrayAnchor  PROJECT:TrayAnchor-1\n";
