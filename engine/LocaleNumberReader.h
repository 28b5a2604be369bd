// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <QLocale>
#include <QStringView>

#include <memory>

#include <unicode/locid.h>

U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

// Reads one number in the decimal style of a locale, the whole text or nothing: the locale's
// sign, grouping and decimal separators, all digits kept (up to 38 significant). Digits are
// ASCII, with the separators the locale uses beside them (InputNormalizer rewrites other digits
// into that form).
//
// Making an ICU formatter costs far more than a parse, so readers are kept per thread and
// locale (forLocale). Plain numbers (optional "-", ASCII digits, at most one decimal
// separator) skip ICU: for those its answer is known, and they are nearly every number typed,
// so the formatter is made only when another number comes.
class LocaleNumberReader
{
public:
    explicit LocaleNumberReader(const QLocale& locale);
    ~LocaleNumberReader();
    LocaleNumberReader(const LocaleNumberReader&) = delete;
    LocaleNumberReader& operator=(const LocaleNumberReader&) = delete;

    // The reader of this thread for the locale; valid until the thread ends.
    static LocaleNumberReader& forLocale(const QLocale& locale);

    // Not a number when the text is no number. Spaces are the caller's business.
    Decimal read(QStringView text) const;
    // The same answer without the shortcut; tests hold the two against each other.
    Decimal readWithIcu(QStringView text) const;

private:
    bool _readPlain(QStringView text, Decimal& result) const;
    // ICU's formatter for the locale, made on first use; null where ICU has none.
    const icu::NumberFormat* _format() const;

    icu::Locale m_icuLocale;
    // A reader belongs to one thread, so making the formatter late needs no lock.
    mutable std::unique_ptr<icu::NumberFormat> m_format;
    mutable bool m_formatMade = false;
    char16_t m_decimalSeparator = u'.';
    bool m_plainShortcut = false;
};

namespace DecimalNumber
{

// The text as a number of the locale, after every U+0020 is removed (other spaces stay). A
// number directly followed by "e" or "E", an optional sign and digits ("2.5e-4") is that number
// times the power of ten, exactly.
Decimal decimalNumberForLocale(QStringView text, const QLocale& locale);

} // namespace DecimalNumber
