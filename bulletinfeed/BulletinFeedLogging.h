// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Internal to the library: every line it logs goes through this category.
Q_DECLARE_LOGGING_CATEGORY(lcBulletinFeed)
