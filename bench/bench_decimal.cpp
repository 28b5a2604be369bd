// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal figures, one call each: the plain arithmetic every line does, and the functions at 38
// digits. Part of bench_engine.
#include "Decimal.h"
#include "DecimalFunctions.h"

#include <benchmark/benchmark.h>

namespace
{

Decimal D(const char* text)
{
    return Decimal::decimalNumberWithString(std::string_view(text));
}

using Binary = Decimal (*)(const Decimal&, const Decimal&, RoundingMode);
using Unary = Decimal (*)(const Decimal&);

void binary(benchmark::State& state, Binary operation, const char* a, const char* b)
{
    Decimal x = D(a);
    Decimal y = D(b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(operation(x, y, RoundingMode::RoundPlain));
    }
}

void unary(benchmark::State& state, Unary function, const char* a)
{
    Decimal x = D(a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(function(x));
    }
}

void power(benchmark::State& state, const char* base, const char* exponent)
{
    Decimal x = D(base);
    Decimal y = D(exponent);
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(DecimalRaiseToPower(x, y));
    }
}

} // namespace

BENCHMARK_CAPTURE(binary, add_short, DecimalAdd, "12.5", "3.75")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(binary, multiply_short, DecimalMultiply, "12.5", "3.75")
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(binary, multiply_38_digits, DecimalMultiply,
                  "1.2345678901234567890123456789012345678",
                  "9.8765432109876543210987654321098765432")
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(binary, divide_short, DecimalDivide, "1", "7")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(unary, sqrt, DecimalSquareRoot, "2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, ln, DecimalLn, "2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, exp, DecimalExp, "1.5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(power, power_integer, "2", "-150")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(power, power_half, "3", "0.5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(power, power_fraction, "1.5", "2.5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, sin, DecimalSin, "1.2345")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, cos, DecimalCos, "1.2345")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, tan, DecimalTan, "1.2345")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, sin_degrees, DecimalSinDegrees, "37.5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, sin_1e22, DecimalSin, "1e22")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, atan, DecimalAtan, "0.75")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, asin, DecimalAsin, "0.75")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, sinh, DecimalSinh, "1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, atanh, DecimalAtanh, "0.5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, ln_7_3, DecimalLn, "7.3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unary, factorial_3000, DecimalFactorial, "3000")->Unit(benchmark::kMicrosecond);
