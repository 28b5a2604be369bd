// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"

#include <QLocale>
#include <QStringView>

#include <memory>
#include <optional>
#include <span>

// A currency written at the start of a text.
struct CurrencyMatch {
    // None where the text is a symbol that several currencies share and the locale does not
    // say which it means ("kr" outside the Nordic countries): see candidates.
    CurrencyCode code;
    // How many UTF-16 units of the text it takes.
    qsizetype length = 0;
    // For such a symbol, every currency it may stand for, sorted by code; empty otherwise.
    // Lives as long as the process.
    std::span<const CurrencyCode> candidates;

    bool isAmbiguous() const { return !code.isValid(); }
};

namespace CurrencyLookupDetail
{
struct Names;
struct Symbols;
} // namespace CurrencyLookupDetail

// Reads a currency where a text starts, in the forms people type beside a number:
// - an ISO 4217 code in any case ("USD", "eur"); the codes that are also words ("ALL", "CUP",
//   "TOP", "TRY", "MAD", ...) in capitals only, so that "5 cup" stays prose;
// - a symbol, case-sensitive, as the user's locale writes it or as the currency's own country
//   does ("$", "€", "£", "¥", "₹", "CHF", "kr", "zł", "R$"), a trailing dot optional ("kr."
//   and "kr"); a symbol that is a single Latin letter ("R", "K", "L") never, as these are
//   variables and units as often as money;
// - a name in English, German or French as ICU spells it, in any case, singular or plural
//   ("euros", "US dollars", "Schweizer Franken", "francs suisses"), and the bare words that
//   people use for the dollar, the yen, the yuan, the rupee, the krone and the Franken.
// A symbol several currencies share means the locale's own currency where it is one of them,
// else the one the locale (or else English) writes that way: "$" is CAD in en_CA, AUD in
// en_AU, MXN in es_MX and USD elsewhere; "¥" is CNY in zh_CN and JPY elsewhere. Where even
// that does not decide, the match is ambiguous. A code, a name, and a symbol that ends in a
// letter end where no letter or combining mark follows. The longest form wins ("US dollars"
// over "US"). Nothing else is a currency: an ordinary word costs one binary search.
//
// Built once for each locale (the names once for the process) and then read-only.
class CurrencyLookup
{
public:
    explicit CurrencyLookup(const QLocale& locale);
    ~CurrencyLookup();
    CurrencyLookup(const CurrencyLookup&) = delete;
    CurrencyLookup& operator=(const CurrencyLookup&) = delete;

    // The lookup of a locale, made on the first call for it on each thread and kept for the
    // thread's life.
    static const CurrencyLookup& forLocale(const QLocale& locale);
    // The currency at the start of `text`; none where it starts with no currency.
    std::optional<CurrencyMatch> match(QStringView text) const;
    // The same through the lookup of the locale.
    static std::optional<CurrencyMatch> match(QStringView text, const QLocale& locale)
    {
        return forLocale(locale).match(text);
    }

private:
    std::shared_ptr<const CurrencyLookupDetail::Names> m_names;
    std::shared_ptr<const CurrencyLookupDetail::Symbols> m_symbols;
};
