// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The tray library builds with hidden visibility and exports a class derived from ours: the
// base must be visible wherever it is compiled, or the derived class would outrank its base.
// Visible, the copy the tray library carries and the program's own resolve to one at run time,
// so one meta-object serves every button.
#define KALO_WIDGETS_EXPORT Q_DECL_EXPORT
