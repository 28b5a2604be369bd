// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <QHash>
#include <QString>
#include <QStringView>

// What a variable holds.
using VariableValue = Value;

// Every name ever assigned in the process, as a filter that answers "never" for certain and
// "perhaps" otherwise: a unit after a number is read as a variable where one has its name, and
// asking the filter first spares the lookup for the units no document assigned.
namespace VariableNames
{

void noteAssigned(QStringView name);
// Case-insensitive, as names are.
bool mayBeAssigned(QStringView name);

} // namespace VariableNames

// Variables of one engine run, by trimmed, lower-cased name; the running total is stored
// under its localised key as it stands. A run owns its stack and passes it on by moving it,
// never by copying: a copy shares the table only until the next assignment, which then copies
// every variable. Names go in through insert, which notes them.
class VariableStack : public QHash<QString, VariableValue>
{
public:
    using QHash::QHash;

    iterator insert(const QString& name, const VariableValue& value)
    {
        VariableNames::noteAssigned(name);
        return QHash::insert(name, value);
    }
};
