// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Every line the storage logs goes through this category.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
