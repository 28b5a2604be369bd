// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"

#include <QString>

#include <unicode/ucurr.h>

// A currency code as ICU takes it, and ICU's names of a currency, for the money code alone.
namespace IcuCurrency
{

struct Code {
    UChar units[4] = {};
    explicit Code(CurrencyCode code);
};

// ICU's name or symbol of the currency in an ICU locale ("en", "de_CH", "" for the root);
// empty where ICU has none.
QString name(CurrencyCode code, const char* locale, UCurrNameStyle style);
// Its name for an amount of a plural category ("one", "other", "many").
QString pluralName(CurrencyCode code, const char* locale, const char* category);

} // namespace IcuCurrency
