// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocaleNumberFormatter.h"
#include "Value.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// One way of writing a result: its text, and how much of it stands before the decimal
// separator (the integer part of the number, or of the scientific form's mantissa, with what
// the kind puts before it), which is what a column of results lines up.
struct ResultForm {
    QString text;
    qsizetype integerLength = 0;
    // What the kind writes before the number, as Turkish does its percent sign: "%10".
    qsizetype prefixLength = 0;
    bool scientific = false;
    // The unit at the end of the text, with the space before it: " km/h" of "80 km/h". The
    // column gives it a place of its own, right of the numbers. A degree sign is part of the
    // number, as a percent sign is.
    qsizetype unitLength = 0;

    QStringView integerPart() const { return QStringView(text).first(integerLength); }
    QStringView numberPart() const { return QStringView(text).first(text.size() - unitLength); }
    QStringView unitPart() const { return QStringView(text).sliced(text.size() - unitLength); }
};

// Every form a result takes, from one place: the result column, the click and Ctrl+Shift+C,
// copied lines, export, CSV and kalocalc.
//
// The shown form, which a column of any width shows and which every copy takes:
// - the number in the locale's decimal style with at most the chosen fraction digits, ties
//   rounded to even;
// - a non-zero number that those digits would show as 0 with as many more as it takes to
//   show one more significant digit than the chosen fraction digits (0.005, 0.00196), while
//   its fraction stays short; beyond that, and for magnitudes of 1E38 and above, the
//   scientific form "1.96E-3": the locale's digits, separator and minus sign, "E" in every
//   locale (Kalo reads it back), a mantissa with at most the chosen fraction digits;
// - a percentage with the locale's percent sign; a quantity with its unit's symbol after a
//   space ("80 km/h", "20 °C"), an angle in degrees with ° right after it;
// - a number converted to a base in that base's digits, with its prefix: 0xFF, 0b101, 0o17.
// A column short of room takes the scientific form with fewer and fewer mantissa digits, and
// "..." where none fits.
//
// The raw form has every digit, "." as decimal point and no grouping, for --raw and CSV.
class ResultText
{
public:
    using Fits = std::function<bool(const ResultForm& form)>;

    ResultText(const QLocale& locale, int maximumFractionDigits);

    int maximumFractionDigits() const { return m_number.maximumFractionDigits(); }
    // The plain numbers of the shown form, without kind.
    const LocaleNumberFormatter& numberFormatter() const { return m_number; }

    // None for a value without a result.
    std::optional<ResultForm> shownForm(const Value& value) const;
    // The first form, from the shown one on, that `fits` accepts; none when it takes none.
    std::optional<ResultForm> fittingForm(const Value& value, const Fits& fits) const;
    // The shown form as it goes to the clipboard: the no-break and thin spaces some locales
    // group digits with become ordinary spaces, so it pastes anywhere. Empty without a result.
    QString copyForm(const Value& value) const;

    // Every digit: optional "-", digits, "." as the decimal point, no grouping; beyond the
    // magnitudes of 1E-130 to 1E165 the digits in scientific form ("1.0715E301"); "%" after a
    // percentage, a space and the unit's symbol after a quantity ("°" right after an angle in
    // degrees); a based number as it is shown. Empty without a result.
    static QString rawForm(const Value& value);
    // The same, appended to `out`.
    static void appendRawForm(const Value& value, QString& out);
    // The raw form without the unit, and the unit's symbol alone: the columns of CSV.
    static void appendRawNumber(const Value& value, QString& out);
    static QString unitSymbol(const Value& value);

    // What a screen reader says: the shown form, with the unit's name in the locale's
    // language ("3.11 miles", "3,11 Meilen") where CLDR names it.
    QString spokenForm(const Value& value) const;

private:
    struct Affixes {
        QString prefix;
        QString suffix;
    };

    ResultForm _plainForm(const Decimal& magnitude, const LocaleNumberFormatter& formatter) const;
    ResultForm _scientificForm(const Decimal& magnitude, int fractionDigits) const;
    std::optional<int> _smallFractionDigits(const Decimal& magnitude) const;
    ResultForm _withKind(ResultForm form, const Value& value) const;
    int _shownFractionDigits(const Value& value) const;
    qsizetype _integerLength(const QString& text, bool scientific) const;

    QLocale m_locale;
    LocaleNumberFormatter m_number;
    QString m_decimalSeparator;
    Affixes m_percent;
};
