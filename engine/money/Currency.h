// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"

#include <QLocale>
#include <QString>

#include <span>

// What Kalo knows of currencies, from ICU: the ISO 4217 currencies in use today, and those the
// euro replaced (which convert at their fixed rates); each one's usual number of fraction
// digits, its name and its symbol in a language. Made once for the process, safe from any
// thread.
namespace Currency
{

// Every known currency, sorted by code.
std::span<const CurrencyCode> all();
bool isKnown(CurrencyCode code);
// How many fraction digits amounts of the currency usually show: 2 for EUR, 0 for JPY, 3 for
// KWD. 2 for a currency Kalo does not know.
int fractionDigits(CurrencyCode code);
// The currency of the locale's country (CAD for en_CA); none for a locale without a country.
CurrencyCode ofLocale(const QLocale& locale);
// ICU's name for it in the locale's language ("US Dollar", "US-Dollar", "dollar des
// États-Unis"); the code where ICU has none.
QString displayName(CurrencyCode code, const QLocale& locale);
// The symbol the locale writes it with ("$" in en_US, "US$" in en_CA); the code where it has
// none.
QString symbol(CurrencyCode code, const QLocale& locale);

} // namespace Currency
