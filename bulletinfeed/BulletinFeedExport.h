// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Only the classes and constants marked with this macro leave libbulletinfeed; everything else
// is hidden (the target builds with hidden visibility).
#if defined(BULLETINFEED_LIBRARY)
#define BULLETINFEED_EXPORT Q_DECL_EXPORT
#else
#define BULLETINFEED_EXPORT Q_DECL_IMPORT
#endif
