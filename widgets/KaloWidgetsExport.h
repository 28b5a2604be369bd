// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The tray library builds with hidden visibility and exports a class derived from ours: the
// base must be visible wherever it is compiled, or the derived class would outrank its base.
// Where the library and the program both hold a copy, the program's stands for both, so one
// meta-object serves every button.
#define KALO_WIDGETS_EXPORT Q_DECL_EXPORT
