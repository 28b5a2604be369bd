// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <QHash>
#include <QString>

// What a variable holds.
using VariableValue = Value;

// Variables of one engine run, by trimmed, lower-cased name; the running total is stored
// under its localised key as it stands. A run owns its stack and passes it on by moving it,
// never by copying: a copy shares the table only until the next assignment, which then copies
// every variable.
using VariableStack = QHash<QString, VariableValue>;
