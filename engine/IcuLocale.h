// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include <unicode/locid.h>

namespace IcuLocale
{

// The ICU locale for a Qt locale, its script included: by QLocale::name() alone, "ff_Adlm_GN"
// would become ICU's Latin "ff_GN" and write other digits and separators than ICU does for it.
// The C locale is ICU's root.
icu::Locale fromQLocale(const QLocale& locale);

// The same locale writing ASCII digits (its "latn" numbering system), with the separators that
// go with them there.
icu::Locale withLatinDigits(const QLocale& locale);

} // namespace IcuLocale
