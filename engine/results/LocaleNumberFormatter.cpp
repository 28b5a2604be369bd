// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleNumberFormatter.h"

#include "IcuLocale.h"

#include <unicode/numberformatter.h>

struct LocaleNumberFormatter::Icu {
    icu::number::LocalizedNumberFormatter formatter;
};

LocaleNumberFormatter::LocaleNumberFormatter(const QLocale& locale, int maximumFractionDigits)
    : m_maximumFractionDigits(qBound(0, maximumFractionDigits, 100))
{
    m_icu = std::make_unique<Icu>(
        Icu{icu::number::NumberFormatter::withLocale(IcuLocale::fromQLocale(locale))
                .precision(icu::number::Precision::maxFraction(m_maximumFractionDigits))
                .roundingMode(UNUM_ROUND_HALFEVEN)});
}

LocaleNumberFormatter::~LocaleNumberFormatter() = default;
LocaleNumberFormatter::LocaleNumberFormatter(LocaleNumberFormatter&&) noexcept = default;
LocaleNumberFormatter& LocaleNumberFormatter::operator=(LocaleNumberFormatter&&) noexcept = default;

QString LocaleNumberFormatter::stringFromDecimal(const Decimal& value) const
{
    if (value.isNaN())
        return QString();
    const std::string digits = value.toStdString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        m_icu->formatter
            .formatDecimal(icu::StringPiece(digits.data(), int32_t(digits.size())), status)
            .toString(status);
    if (U_FAILURE(status))
        return QString();
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString LocaleNumberFormatter::stringFromInteger(std::int64_t value) const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = m_icu->formatter.formatInt(value, status).toString(status);
    if (U_FAILURE(status))
        return QString();
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString LocaleNumberFormatter::copyForm(QString formatted)
{
    // U+202F as well: ICU groups French digits with the narrow no-break space.
    for (QChar& c : formatted) {
        if (c == QChar(0x2009) || c == QChar(0x00A0) || c == QChar(0x202F))
            c = u' ';
    }
    return formatted;
}
