// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <QHash>
#include <QString>

// Variables of one engine run, by trimmed, lower-cased name; the running total is stored
// under its localised key as it stands.
using VariableStack = QHash<QString, Value>;
