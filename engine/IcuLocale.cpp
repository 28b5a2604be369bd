// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcuLocale.h"

namespace IcuLocale
{

icu::Locale fromQLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    // Held in a variable because the pointer passed to ICU must stay valid during the call.
    const QByteArray tag = locale.bcp47Name().toLatin1();
    icu::Locale result = icu::Locale::forLanguageTag(tag.constData(), status);
    // A tag ICU rejects falls back to the Qt name, so a locale is returned in every case.
    if (U_FAILURE(status))
        return icu::Locale(locale.name().toLatin1().constData());
    return result;
}

icu::Locale withLatinDigits(const QLocale& locale)
{
    icu::Locale result = fromQLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    // Overrides just the numbering system; language, script and region stay those of fromQLocale.
    result.setKeywordValue("numbers", "latn", status);
    return result;
}

} // namespace IcuLocale
