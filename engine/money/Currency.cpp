// SPDX-License-Identifier: GPL-3.0-or-later
#include "Currency.h"

#include "FixedEuroRates.h"
#include "IcuCurrency.h"
#include "IcuLocale.h"

#include <unicode/ucurr.h>
#include <unicode/uenum.h>

#include <algorithm>
#include <bitset>
#include <vector>

namespace
{

// ICU's test and "no currency" codes, which no amount is ever in.
bool isPlaceholder(CurrencyCode code)
{
    return code == CurrencyCode::of("XXX") || code == CurrencyCode::of("XTS");
}

class KnownCurrencies
{
public:
    KnownCurrencies()
    {
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration* codes = ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &status);
        const char* code = nullptr;
        while (U_SUCCESS(status) && (code = uenum_next(codes, nullptr, &status)) != nullptr) {
            if (const auto parsed = CurrencyCode::fromText(QString::fromLatin1(code));
                parsed && !isPlaceholder(*parsed))
                add(*parsed);
        }
        uenum_close(codes);
        for (const FixedEuroRates::Entry& entry : FixedEuroRates::all())
            add(entry.code);
        std::sort(m_all.begin(), m_all.end());
    }

    std::span<const CurrencyCode> all() const { return m_all; }
    bool contains(CurrencyCode code) const { return m_known.test(code.packed()); }

private:
    void add(CurrencyCode code)
    {
        if (m_known.test(code.packed()))
            return;
        m_known.set(code.packed());
        m_all.push_back(code);
    }

    std::vector<CurrencyCode> m_all;
    std::bitset<CurrencyCode::kCount + 1> m_known;
};

const KnownCurrencies& known()
{
    static const KnownCurrencies currencies;
    return currencies;
}

QString icuName(CurrencyCode code, const QLocale& locale, UCurrNameStyle style)
{
    const QString name = IcuCurrency::name(code, IcuLocale::fromQLocale(locale).getName(), style);
    // ICU falls back to the code itself, or has nothing.
    return name.isEmpty() ? code.text() : name;
}

} // namespace

namespace Currency
{

std::span<const CurrencyCode> all()
{
    return known().all();
}

bool isKnown(CurrencyCode code)
{
    return code.isValid() && known().contains(code);
}

int fractionDigits(CurrencyCode code)
{
    constexpr int kUsual = 2;
    if (!isKnown(code))
        return kUsual;
    const IcuCurrency::Code icu(code);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t digits = ucurr_getDefaultFractionDigits(icu.units, &status);
    return U_SUCCESS(status) && digits >= 0 ? int(digits) : kUsual;
}

CurrencyCode ofLocale(const QLocale& locale)
{
    const icu::Locale icuLocale = IcuLocale::fromQLocale(locale);
    UChar units[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucurr_forLocale(icuLocale.getName(), units, 4, &status);
    if (U_FAILURE(status) || length != 3)
        return {};
    const std::optional<CurrencyCode> code =
        CurrencyCode::fromText(QStringView(reinterpret_cast<const QChar*>(units), 3));
    return code && isKnown(*code) ? *code : CurrencyCode();
}

QString displayName(CurrencyCode code, const QLocale& locale)
{
    return icuName(code, locale, UCURR_LONG_NAME);
}

QString symbol(CurrencyCode code, const QLocale& locale)
{
    return icuName(code, locale, UCURR_SYMBOL_NAME);
}

} // namespace Currency
