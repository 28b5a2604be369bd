// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"
#include "Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Where a rate comes from, as a result shows it.
struct RateSource {
    enum class Kind : std::uint8_t {
        Bank,      // the European Central Bank's reference rates of one day
        RatesFile, // a line of a file of rates (kalocalc --rates)
        Document,  // a line of the document ("1 USD = 0.92 EUR")
        FixedEuro, // the rate a currency was fixed at when the euro replaced it
    };

    Kind kind = Kind::Bank;
    // Bank: the day the rates are of. FixedEuro: the day the currency joined the euro.
    QDate date;
    // RatesFile: the file's name.
    QString name;
    // Document and RatesFile: the line, counted from 1.
    int line = 0;

    bool operator==(const RateSource&) const = default;

    static RateSource bank(const QDate& date) { return {Kind::Bank, date, QString(), 0}; }
    static RateSource ratesFile(const QString& name, int line)
    {
        return {Kind::RatesFile, QDate(), name, line};
    }
    static RateSource documentLine(int line) { return {Kind::Document, QDate(), QString(), line}; }
};

// An amount converted, with what it went through.
struct Conversion {
    // In the target currency, correctly rounded to 38 significant digits from the exact product
    // of the amount and the rates.
    Decimal amount;
    // One unit of the source currency in the target currency, correctly rounded the same way.
    Decimal rate;
    // The rates used, in the order they were applied: one for a direct rate, two through the
    // euro, none between a currency and itself.
    std::vector<RateSource> sources;
};

// The exchange rates a calculation may use: a bank's reference rates (so many units of each
// currency to one euro), rates given as lines of a file or of the document ("1 USD = 0.92
// EUR"), and always the fixed rates of the currencies the euro replaced.
//
// A rate between two currencies is the direct rate between them where one was given, else the
// way through the euro, each leg the best rate there is; a document's rates win over any
// other, then a rates file's, then the fixed rates, then the bank's. Every conversion is
// computed exactly and rounded once, to 38 digits.
//
// Copies are cheap and share their tables until one of them is changed; a table handed to
// the engine is not changed any more and may be read from any thread.
class ExchangeRates
{
public:
    // Only the fixed euro rates.
    ExchangeRates() = default;

    // The bank's rate of a currency: `unitsPerEuro` units of it to one euro. False, with
    // nothing changed, for a currency Kalo does not know, the euro itself, or a rate that is
    // not above zero.
    bool setEuroRate(CurrencyCode currency, const Decimal& unitsPerEuro, const RateSource& source);
    // A rate given as a line: `fromAmount` of `from` is worth `toAmount` of `to`. Replaces a
    // rate of the same kind between the same two currencies, either way round. False, with
    // nothing changed, for an unknown currency, twice the same currency, or an amount that is
    // not above zero.
    bool setRate(const Decimal& fromAmount, CurrencyCode from, const Decimal& toAmount,
                 CurrencyCode to, const RateSource& source);
    // A copy with a rate of the document's line `line` added, for the lines below it.
    ExchangeRates withDocumentRate(const Decimal& fromAmount, CurrencyCode from,
                                   const Decimal& toAmount, CurrencyCode to, int line) const;

    // None where there is no rate, or for a currency Kalo does not know.
    std::optional<Conversion> convert(const Decimal& amount, CurrencyCode from,
                                      CurrencyCode to) const;
    bool hasRate(CurrencyCode from, CurrencyCode to) const;

    // The bank's rates held, and the source they all share; none without any.
    int bankRateCount() const { return int(m_euroRates.size()); }
    std::optional<RateSource> bankSource() const;

    // A bank's rates more than seven days before `today`: the result that used them is marked.
    // Fixed, document and file rates never age.
    static bool isOlderThanAWeek(const RateSource& source, const QDate& today);
    static bool isOlderThanAWeek(const Conversion& conversion, const QDate& today);

private:
    struct EuroRate {
        Decimal unitsPerEuro;
        RateSource source;
    };
    struct PairRate {
        CurrencyCode from;
        CurrencyCode to;
        Decimal fromAmount;
        Decimal toAmount;
        RateSource source;
    };
    // One step of a conversion: times numerator, divided by denominator.
    struct Leg {
        Decimal numerator;
        Decimal denominator;
        RateSource source;
    };

    std::optional<Leg> _pairLeg(CurrencyCode from, CurrencyCode to, RateSource::Kind kind) const;
    std::optional<Leg> _euroLeg(CurrencyCode currency, bool toEuro) const;

    QHash<std::uint16_t, EuroRate> m_euroRates;
    QList<PairRate> m_pairRates;
};
