// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperandFunctions.h"

#include "DecimalFunctions.h"

#include <cmath>

namespace
{

using OperandFunctions::kPi;

// A digit count beyond this rounds like this one: past the Decimal range either way.
constexpr std::uint64_t kLargestRoundingDigits = 1000;

bool inDegrees(QStringView postfix)
{
    return postfix.startsWith(u'\u00B0');
}

// The argument of sin, cos and tan: radians, or degrees converted to radians.
double angleArgument(const Decimal& value, QStringView postfix)
{
    double x = value.doubleValue();
    if (inDegrees(postfix))
        x = x * kPi / 180;
    return x;
}

// The result of asin, acos and atan: radians, or degrees when the postfix asks for them.
Decimal angleResult(double radians, QStringView postfix)
{
    return DecimalFromDouble(inDegrees(postfix) ? radians * 180 / kPi : radians);
}

Decimal sum(std::span<const Decimal> values, QStringView)
{
    Decimal total = Decimal::zero();
    for (const Decimal& value : values)
        total = total.decimalNumberByAdding(value);
    return total;
}

Decimal average(std::span<const Decimal> values, QStringView postfix)
{
    const Decimal count = Decimal::fromMantissa(static_cast<unsigned>(values.size()), 0, false);
    return sum(values, postfix).decimalNumberByDividingBy(count);
}

// The first of the values that `order` puts before all others.
Decimal extreme(std::span<const Decimal> values, ComparisonResult order)
{
    Decimal best = values.front();
    for (const Decimal& value : values) {
        if (DecimalCompare(value, best) == order)
            best = value;
    }
    return best;
}

Decimal minimum(std::span<const Decimal> values, QStringView)
{
    return extreme(values, ComparisonResult::OrderedAscending);
}

Decimal maximum(std::span<const Decimal> values, QStringView)
{
    return extreme(values, ComparisonResult::OrderedDescending);
}

Decimal negated(const Decimal& value)
{
    return DecimalMultiply(value, Decimal::minusOne(), RoundingMode::RoundPlain);
}

// Half away from zero, as a person rounds; a second value gives the fraction digits to keep
// (a negative one rounds to tens, hundreds, ...).
Decimal rounded(std::span<const Decimal> values, QStringView)
{
    long long digits = 0;
    if (values.size() > 1) {
        const Decimal& count = values[1];
        if (!DecimalIsWhole(count))
            return Decimal::notANumber();
        digits =
            static_cast<long long>(std::min(count.unsignedIntegerValue(), kLargestRoundingDigits));
        if (count.isNegative())
            digits = -digits;
    }
    return DecimalRound(values.front(), static_cast<int>(digits), RoundingMode::RoundPlain);
}

Decimal floorOf(std::span<const Decimal> values, QStringView)
{
    return DecimalRound(values.front(), 0, RoundingMode::RoundDown);
}

Decimal ceilingOf(std::span<const Decimal> values, QStringView)
{
    return negated(DecimalRound(negated(values.front()), 0, RoundingMode::RoundDown));
}

Decimal absoluteOf(std::span<const Decimal> values, QStringView)
{
    return DecimalAbsolute(values.front());
}

template<Decimal (*function)(const Decimal&)>
Decimal ofFirst(std::span<const Decimal> values, QStringView)
{
    return function(values.front());
}

template<double (*function)(double)>
Decimal angleFunction(std::span<const Decimal> values, QStringView postfix)
{
    return DecimalFromDouble(function(angleArgument(values.front(), postfix)));
}

template<double (*function)(double)>
Decimal inverseAngleFunction(std::span<const Decimal> values, QStringView postfix)
{
    return angleResult(function(values.front().doubleValue()), postfix);
}

struct NamedFunction {
    QStringView name;
    OperandFunctions::Function function;
};

constexpr NamedFunction kFunctions[] = {
    {u"sum", sum},
    {u"sqrt", ofFirst<DecimalSquareRoot>},
    {u"sin", angleFunction<[](double x) { return std::sin(x); }>},
    {u"cos", angleFunction<[](double x) { return std::cos(x); }>},
    {u"tan", angleFunction<[](double x) { return std::tan(x); }>},
    {u"tg", angleFunction<[](double x) { return std::tan(x); }>},
    {u"ln", ofFirst<DecimalLn>},
    {u"log", ofFirst<DecimalLog10>},
    {u"log2", ofFirst<DecimalLog2>},
    {u"exp", ofFirst<DecimalExp>},
    {u"abs", absoluteOf},
    {u"round", rounded},
    {u"floor", floorOf},
    {u"ceil", ceilingOf},
    {u"min", minimum},
    {u"max", maximum},
    {u"avg", average},
    {u"asin", inverseAngleFunction<[](double x) { return std::asin(x); }>},
    {u"acos", inverseAngleFunction<[](double x) { return std::acos(x); }>},
    {u"atan", inverseAngleFunction<[](double x) { return std::atan(x); }>},
};

} // namespace

namespace OperandFunctions
{

Function functionNamed(QStringView name)
{
    if (name.isEmpty())
        return nullptr;
    for (const NamedFunction& entry : kFunctions) {
        if (entry.name == name)
            return entry.function;
    }
    return nullptr;
}

} // namespace OperandFunctions
