// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcuCurrency.h"

namespace
{

QString fromIcu(const UChar* text, int32_t length, UErrorCode status)
{
    if (U_FAILURE(status) || !text || length <= 0)
        return QString();
    return QString(reinterpret_cast<const QChar*>(text), length);
}

} // namespace

namespace IcuCurrency
{

Code::Code(CurrencyCode code)
{
    const QString text = code.text();
    for (qsizetype i = 0; i < text.size() && i < 3; ++i)
        units[i] = text[i].unicode();
}

QString name(CurrencyCode code, const char* locale, UCurrNameStyle style)
{
    const Code icu(code);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* text = ucurr_getName(icu.units, locale, style, &isChoiceFormat, &length, &status);
    return fromIcu(text, length, status);
}

QString pluralName(CurrencyCode code, const char* locale, const char* category)
{
    const Code icu(code);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* text =
        ucurr_getPluralName(icu.units, locale, &isChoiceFormat, category, &length, &status);
    return fromIcu(text, length, status);
}

} // namespace IcuCurrency
