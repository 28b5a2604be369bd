// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAnyStringView>
#include <QColor>

// "RRGGBB" or "RRGGBBAA", with an optional "0x": reading stops at the first character that is
// not a hexadecimal digit, and no digits at all give opaque black. Eight digits or more carry
// the alpha in the last two.
QColor colorFromHexRGB(QAnyStringView text);
