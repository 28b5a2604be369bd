// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "LocaleNumberFormatter.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// One way of writing a result: its text, and how much of it stands before the decimal
// separator (the integer part of the number, or of the scientific form's mantissa), which is
// what a column of results lines up.
struct ResultForm {
    QString text;
    qsizetype integerLength = 0;
    bool scientific = false;

    QStringView integerPart() const { return QStringView(text).first(integerLength); }
};

// Writes a result in the forms it can take where room is short, from the widest to the
// narrowest, all of them the value rounded (ties to even), never cut:
// 1. the plain form of LocaleNumberFormatter, unless that would show a non-zero value as 0 at
//    the chosen fraction digits (0.0000001 with 2 digits);
// 2. the scientific form "1.23E-7": the locale's digits, decimal separator and minus sign,
//    "E" in every locale (Kalo reads it back, and it reads well in a narrow column, where
//    "1.23×10^-7" or Arabic's word would not), and a mantissa with at most the chosen fraction
//    digits, then with fewer and fewer, down to none ("2E19").
// A column takes the first form that fits it and shows "..." where none does; a program
// without a column, like kalocalc, takes the widest.
class FittingResultFormatter
{
public:
    using Fits = std::function<bool(const ResultForm& form)>;

    FittingResultFormatter(const QLocale& locale, int maximumFractionDigits);

    int maximumFractionDigits() const { return m_plain.maximumFractionDigits(); }
    // The plain form's formatter.
    const LocaleNumberFormatter& plainFormatter() const { return m_plain; }

    // The widest form that `fits` accepts; none when it accepts none, and for not a number.
    std::optional<ResultForm> fittingForm(const Decimal& value, const Fits& fits) const;
    // The widest form; none for not a number.
    std::optional<ResultForm> widestForm(const Decimal& value) const;

    // Whether the plain form shows this non-zero value as 0 (or -0).
    bool hidesValue(const Decimal& value) const;

private:
    ResultForm _plainForm(const Decimal& value) const;
    ResultForm _scientificForm(const Decimal& value, int fractionDigits) const;
    qsizetype _integerLength(const QString& text, bool scientific) const;

    LocaleNumberFormatter m_plain;
    QString m_decimalSeparator;
};
