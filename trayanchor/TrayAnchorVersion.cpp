#include "TrayAnchorVersion.h"

const double TrayAnchorVersionNumber = 1.0;
const char TrayAnchorVersionString[] = "@(#)PROGRAM:TrayAnchor  PROJECT:TrayAnchor-1\n";
