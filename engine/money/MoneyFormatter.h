// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CurrencyCode.h"
#include "Decimal.h"
#include "ResultText.h"

#include <QLocale>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

// The forms of an amount of money, through ICU, in the user's locale:
// - shown: the currency's usual fraction digits (2 for EUR, 0 for JPY, 3 for KWD), ties
//   rounded to even, and its symbol where the locale puts it: "12,50 €" in German, "€12.50"
//   in Irish English, "¥1,000", "CHF-1’234.50" in Swiss German. A non-zero amount that those
//   digits would show as zero has as many more as it takes to show its first two significant
//   digits ("€0.000057"), while its fraction stays short; beyond that, and from 1E38 on, the
//   scientific form ("€5.70E-6", "1,23E40 €", "¥1.50E200": at least two fraction digits in
//   the mantissa), with "E" in every locale as Kalo reads it back.
//   Its integerLength is what stands before the decimal separator (the symbol and sign in
//   front included), its prefixLength what stands before the first digit;
// - spoken: the same number with the currency's name, as a screen reader says it
//   ("12.50 euros", "12,50 Euro");
// - raw: every digit, "." as the decimal point, a space and the code: "12.5 EUR".
//
// Not to be shared between threads: it keeps a formatter per currency as it meets them.
class MoneyFormatter
{
public:
    explicit MoneyFormatter(const QLocale& locale);
    ~MoneyFormatter();
    MoneyFormatter(MoneyFormatter&&) noexcept;
    MoneyFormatter& operator=(MoneyFormatter&&) noexcept;

    const QLocale& locale() const { return m_locale; }

    // None for not a number.
    std::optional<ResultForm> shownForm(const Decimal& amount, CurrencyCode currency) const;
    // Empty for not a number.
    QString spokenForm(const Decimal& amount, CurrencyCode currency) const;
    static QString rawForm(const Decimal& amount, CurrencyCode currency);

private:
    struct Icu;
    // The digits and notation a shown amount takes.
    struct Style {
        int minimumFractionDigits = 0;
        int maximumFractionDigits = 0;
        bool scientific = false;
        auto operator<=>(const Style&) const = default;
    };
    Style _styleFor(const Decimal& amount, CurrencyCode currency) const;

    QLocale m_locale;
    std::unique_ptr<Icu> m_icu;
};
