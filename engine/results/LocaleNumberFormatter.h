// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>

// Shows results in the decimal style of a locale: its grouping and decimal separators, at
// least one integer digit, at most a given number of fraction digits, ties rounded to even.
// Every digit of the Decimal reaches the formatter; nothing passes through a double.
class LocaleNumberFormatter
{
public:
    LocaleNumberFormatter(const QLocale& locale, int maximumFractionDigits);
    ~LocaleNumberFormatter();
    LocaleNumberFormatter(LocaleNumberFormatter&&) noexcept;
    LocaleNumberFormatter& operator=(LocaleNumberFormatter&&) noexcept;

    int maximumFractionDigits() const { return m_maximumFractionDigits; }

    // Empty for not a number.
    QString stringFromDecimal(const Decimal& value) const;
    QString stringFromInteger(std::int64_t value) const;

    // The text as it goes to the clipboard: the thin and no-break spaces that some locales
    // group digits with become ordinary spaces.
    static QString copyForm(QString formatted);

private:
    struct Icu;
    std::unique_ptr<Icu> m_icu;
    int m_maximumFractionDigits;
};
