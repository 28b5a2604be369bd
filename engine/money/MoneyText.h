// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"
#include "ExchangeRates.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <span>

// The sentences about money a person reads, in the user's language: why a conversion has no
// result, what a symbol may stand for, and where a converted amount's rates come from.
namespace MoneyText
{

// Where the user can get a rate from, besides a line of the document.
enum class RateAdvice {
    Preferences, // the window: the bank's rates can be turned on in Preferences
    RatesOption, // kalocalc: a file of rates
};

// "no rate for USD to EUR: add a line 1 USD = … EUR, or turn on exchange rates in Preferences"
QString noRate(CurrencyCode from, CurrencyCode to, RateAdvice advice = RateAdvice::Preferences);
// "“kr” may be DKK, ISK, NOK or SEK: write the code of the one you mean"
QString ambiguousSymbol(const QString& symbol, std::span<const CurrencyCode> candidates,
                        const QLocale& locale);

// One source, as a tooltip and a screen reader say it: "European Central Bank reference rates
// of January 3, 2025", "the rate on line 4", "the rate on line 2 of rates.txt", "the fixed
// euro conversion rate since January 1, 1999". Dates in the locale's long form.
QString source(const RateSource& source, const QLocale& locale);
// Every source of a conversion, each once, as one sentence; empty without any (a currency in
// itself).
QString sources(const Conversion& conversion, const QLocale& locale);
// "These rates are 10 days old." for a conversion that isOlderThanAWeek; empty otherwise.
QString age(const Conversion& conversion, const QDate& today);

} // namespace MoneyText
