// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Only the classes and constants marked with this macro leave libtrayanchor; everything else
// is hidden (the target builds with hidden visibility).
#if defined(TRAYANCHOR_LIBRARY)
#define TRAYANCHOR_EXPORT Q_DECL_EXPORT
#else
#define TRAYANCHOR_EXPORT Q_DECL_IMPORT
#endif
