// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"

#include <QDate>

#include <span>

// The currencies that the euro replaced, at the rates they were irrevocably fixed at: so many
// units of the old currency to one euro, in force from the day the country joined. These
// convert without any download, and no other rate overrides them but a document's own.
namespace FixedEuroRates
{

struct Entry {
    CurrencyCode code;
    // Exactly as the Council fixed it, with its six significant digits.
    const char* unitsPerEuro;
    int year;
    int month;
    int day;

    QDate since() const { return QDate(year, month, day); }
};

// Sorted by code.
std::span<const Entry> all();
// None for a currency that has no fixed rate.
const Entry* find(CurrencyCode code);

} // namespace FixedEuroRates
