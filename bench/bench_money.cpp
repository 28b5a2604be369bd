// SPDX-License-Identifier: GPL-3.0-or-later
// What the grammar will pay for money, one call each: the currency lookup asked after a number
// (most often at an ordinary word, which it must turn down at once), a conversion through the
// euro rounded once to 38 digits, and an amount written for the result column. Part of
// bench_engine.
#include "CurrencyLookup.h"
#include "ExchangeRates.h"
#include "MoneyFormatter.h"

#include <benchmark/benchmark.h>

namespace
{

const QLocale& locale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

void lookUpCurrency(benchmark::State& state, const char16_t* text)
{
    const QString line = QString::fromUtf16(text);
    const CurrencyLookup& lookup = CurrencyLookup::forLocale(locale());
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup.match(line));
}

void convertMoney(benchmark::State& state, const char* amount, const char (&from)[4],
                  const char (&to)[4])
{
    ExchangeRates rates;
    rates.setEuroRate(CurrencyCode::of("USD"), D("1.0299"), RateSource::bank(QDate(2025, 1, 3)));
    rates.setEuroRate(CurrencyCode::of("GBP"), D("0.82960"), RateSource::bank(QDate(2025, 1, 3)));
    const Decimal value = D(amount);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rates.convert(value, CurrencyCode::of(from), CurrencyCode::of(to)));
}

void showMoney(benchmark::State& state, const char* amount, const char (&currency)[4])
{
    const MoneyFormatter formatter(locale());
    const Decimal value = D(amount);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.shownForm(value, CurrencyCode::of(currency)));
}

} // namespace

BENCHMARK_CAPTURE(lookUpCurrency, ordinary_word, u"apples and pears");
BENCHMARK_CAPTURE(lookUpCurrency, code, u"USD in EUR");
BENCHMARK_CAPTURE(lookUpCurrency, symbol, u"€");
BENCHMARK_CAPTURE(lookUpCurrency, name, u"euros");
BENCHMARK_CAPTURE(lookUpCurrency, long_name, u"dollars des États-Unis");
BENCHMARK_CAPTURE(convertMoney, through_the_euro, "100", "USD", "GBP");
BENCHMARK_CAPTURE(convertMoney, fixed_rate, "50", "DEM", "EUR");
BENCHMARK_CAPTURE(showMoney, euros, "1234.5", "EUR");
