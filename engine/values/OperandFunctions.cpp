// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperandFunctions.h"

#include "ArithmeticEvaluator.h"
#include "DecimalFunctions.h"
#include "UnitAlgebra.h"

#include <algorithm>

namespace
{

using Arguments = std::span<const Value>;

// A digit count beyond this rounds like this one: past the Decimal range either way.
constexpr std::uint64_t kLargestRoundingDigits = 100000;

// The number a function of numbers works on: a percentage counts as its fraction.
Decimal numberOf(const Value& value)
{
    if (value.isPercentage())
        return DecimalDivide(value.magnitude(), Decimal::fromMantissa(100, 0, false),
                             RoundingMode::RoundPlain);
    return value.magnitude();
}

Value outside(QStringView name)
{
    return Value::noResult(NoResultReason::OutsideDomain, name.toString());
}

Value number(const Decimal& result)
{
    return Value::checked(result, ValueKind::Number);
}

Value needsPlainNumber(QStringView name)
{
    return Value::noResult(NoResultReason::NeedsPlainNumber, name.toString());
}

UnitId radian()
{
    static const UnitId unit = [] {
        const auto units = UnitTable::units();
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (units[u].symbol == u"rad")
                return Units::simple(int(u));
        }
        return UnitId(0);
    }();
    return unit;
}

Value sum(Arguments values, bool)
{
    Value total = values.front();
    for (const Value& value : values.subspan(1))
        total = ArithmeticEvaluator::accumulate(total, value);
    return total;
}

Value average(Arguments values, bool degrees)
{
    const Value total = sum(values, degrees);
    if (!total)
        return total;
    const Decimal count = Decimal::fromMantissa(unsigned(values.size()), 0, false);
    return total.withMagnitude(DecimalDivide(total.magnitude(), count, RoundingMode::RoundPlain));
}

// The first of the values that `order` puts before all others; quantities compare in one
// unit, and a plain number among them counts in it.
Value extreme(Arguments values, ComparisonResult order)
{
    const Value* best = &values.front();
    for (const Value& value : values) {
        Decimal magnitude = value.magnitude();
        if (value.isQuantity() && best->isQuantity()) {
            if (!UnitAlgebra::sameDimension(value.unit(), best->unit()))
                return Value::noResult(NoResultReason::UnitsDoNotAdd,
                                       UnitPhrase::pair(UnitAlgebra::describe(best->unit()),
                                                        UnitAlgebra::describe(value.unit())));
            magnitude = UnitAlgebra::converted(magnitude, value.unit(), best->unit());
        }
        if (DecimalCompare(magnitude, best->magnitude()) == order)
            best = &value;
    }
    return *best;
}

Value minimum(Arguments values, bool)
{
    return extreme(values, ComparisonResult::OrderedAscending);
}

Value maximum(Arguments values, bool)
{
    return extreme(values, ComparisonResult::OrderedDescending);
}

Decimal negatedDecimal(const Decimal& value)
{
    return DecimalMultiply(value, Decimal::minusOne(), RoundingMode::RoundPlain);
}

// Half away from zero, as a person rounds; a second value gives the fraction digits to keep
// (a negative one rounds to tens, hundreds, ...).
Value rounded(Arguments values, bool)
{
    long long digits = 0;
    if (values.size() > 1) {
        const Decimal& count = values[1].magnitude();
        if (!DecimalIsWhole(count))
            return Value::noResult(NoResultReason::NotWhole, QStringLiteral("round"));
        digits =
            static_cast<long long>(std::min(count.unsignedIntegerValue(), kLargestRoundingDigits));
        if (count.isNegative())
            digits = -digits;
    }
    const Value& x = values.front();
    return x.withMagnitude(DecimalRound(x.magnitude(), int(digits), RoundingMode::RoundPlain));
}

Value floorOf(Arguments values, bool)
{
    const Value& x = values.front();
    return x.withMagnitude(DecimalRound(x.magnitude(), 0, RoundingMode::RoundDown));
}

Value ceilingOf(Arguments values, bool)
{
    const Value& x = values.front();
    const Decimal down = DecimalRound(negatedDecimal(x.magnitude()), 0, RoundingMode::RoundDown);
    return x.withMagnitude(negatedDecimal(down));
}

Value absoluteOf(Arguments values, bool)
{
    const Value& x = values.front();
    return x.withMagnitude(DecimalAbsolute(x.magnitude()));
}

// The root of a quantity is in the root of its unit: √(9 m²) is 3 m.
Value squareRoot(Arguments values, bool)
{
    const Value& value = values.front();
    const Decimal x = numberOf(value);
    if (x.isNegative())
        return outside(u"sqrt");
    if (!value.isQuantity())
        return number(DecimalSquareRoot(x));
    const std::optional<UnitId> unit = UnitAlgebra::root(value.unit(), 2);
    if (!unit)
        return Value::noResult(NoResultReason::UnitRoot, Units::definition(value.unit()).symbol);
    return Value::quantity(Decimal::zero(), *unit).withMagnitude(DecimalSquareRoot(x));
}

// ln, log and log2: defined above zero only.
template<Decimal (*logarithm)(const Decimal&), const char16_t* name>
Value logarithmOf(Arguments values, bool)
{
    if (values.front().isQuantity())
        return needsPlainNumber(name);
    const Decimal x = numberOf(values.front());
    if (x.isNegative() || x.isZero())
        return outside(name);
    return number(logarithm(x));
}

constexpr char16_t kLn[] = u"ln";
constexpr char16_t kLog[] = u"log";
constexpr char16_t kLog2[] = u"log2";

Value exponential(Arguments values, bool)
{
    if (values.front().isQuantity())
        return needsPlainNumber(u"exp");
    return number(DecimalExp(numberOf(values.front())));
}

// sin, cos and tan of radians, or of degrees when the angle is written with °.
template<Decimal (*ofRadians)(const Decimal&), Decimal (*ofDegrees)(const Decimal&),
         const char16_t* name>
Value angleFunction(Arguments values, bool)
{
    const Value& angle = values.front();
    if (angle.isQuantity() && !UnitAlgebra::sameDimension(angle.unit(), radian()))
        return outside(name);
    // Degrees exactly, so that sin 30° is 0.5; any other angle in radians.
    const Decimal result =
        Units::isDegree(angle.unit()) ? ofDegrees(angle.magnitude())
        : angle.isQuantity()
            ? ofRadians(UnitAlgebra::converted(angle.magnitude(), angle.unit(), radian()))
            : ofRadians(numberOf(angle));
    // Only the tangent has poles; the others are defined everywhere.
    if (result.isNaN())
        return Value::noResult(NoResultReason::Undefined, QString::fromUtf16(name));
    return number(result);
}

constexpr char16_t kSin[] = u"sin";
constexpr char16_t kCos[] = u"cos";
constexpr char16_t kTan[] = u"tan";

// asin, acos and atan: an angle in radians, or in degrees when the argument or the call is
// written with °.
template<Decimal (*inRadians)(const Decimal&), Decimal (*inDegrees)(const Decimal&),
         const char16_t* name, bool bounded>
Value inverseAngleFunction(Arguments values, bool resultInDegrees)
{
    const Value& x = values.front();
    const bool degrees = Units::isDegree(x.unit());
    if (x.isQuantity() && !degrees)
        return needsPlainNumber(name);
    const Decimal argument = degrees ? x.magnitude() : numberOf(x);
    if (bounded && DecimalCompare(DecimalAbsolute(argument), Decimal::one()) ==
                       ComparisonResult::OrderedDescending)
        return outside(name);
    if (resultInDegrees || degrees)
        return Value::quantity(Decimal::zero(), Units::degree()).withMagnitude(inDegrees(argument));
    return number(inRadians(argument));
}

constexpr char16_t kAsin[] = u"asin";
constexpr char16_t kAcos[] = u"acos";
constexpr char16_t kAtan[] = u"atan";

constexpr char16_t kSinh[] = u"sinh";
constexpr char16_t kCosh[] = u"cosh";
constexpr char16_t kTanh[] = u"tanh";
constexpr char16_t kAsinh[] = u"asinh";

template<Decimal (*function)(const Decimal&), const char16_t* name>
Value hyperbolic(Arguments values, bool)
{
    if (values.front().isQuantity())
        return needsPlainNumber(name);
    return number(function(numberOf(values.front())));
}

Value inverseCosh(Arguments values, bool)
{
    if (values.front().isQuantity())
        return needsPlainNumber(u"acosh");
    const Decimal x = numberOf(values.front());
    if (DecimalCompare(x, Decimal::one()) == ComparisonResult::OrderedAscending)
        return outside(u"acosh");
    return number(DecimalAcosh(x));
}

Value inverseTanh(Arguments values, bool)
{
    if (values.front().isQuantity())
        return needsPlainNumber(u"atanh");
    const Decimal x = numberOf(values.front());
    if (DecimalCompare(DecimalAbsolute(x), Decimal::one()) != ComparisonResult::OrderedAscending)
        return outside(u"atanh");
    return number(DecimalAtanh(x));
}

using OperandFunctions::Function;

const Function kFunctions[] = {
    {u"sum", sum},
    {u"avg", average},
    {u"average", average},
    {u"mean", average},
    {u"min", minimum},
    {u"max", maximum},
    {u"sqrt", squareRoot},
    {u"ln", logarithmOf<DecimalLn, kLn>},
    {u"log", logarithmOf<DecimalLog10, kLog>},
    {u"log2", logarithmOf<DecimalLog2, kLog2>},
    {u"exp", exponential},
    {u"abs", absoluteOf},
    {u"round", rounded},
    {u"floor", floorOf},
    {u"ceil", ceilingOf},
    {u"sin", angleFunction<DecimalSin, DecimalSinDegrees, kSin>},
    {u"cos", angleFunction<DecimalCos, DecimalCosDegrees, kCos>},
    {u"tan", angleFunction<DecimalTan, DecimalTanDegrees, kTan>},
    {u"tg", angleFunction<DecimalTan, DecimalTanDegrees, kTan>},
    {u"asin", inverseAngleFunction<DecimalAsin, DecimalAsinDegrees, kAsin, true>, true},
    {u"acos", inverseAngleFunction<DecimalAcos, DecimalAcosDegrees, kAcos, true>, true},
    {u"atan", inverseAngleFunction<DecimalAtan, DecimalAtanDegrees, kAtan, false>, true},
    {u"sinh", hyperbolic<DecimalSinh, kSinh>},
    {u"cosh", hyperbolic<DecimalCosh, kCosh>},
    {u"tanh", hyperbolic<DecimalTanh, kTanh>},
    {u"asinh", hyperbolic<DecimalAsinh, kAsinh>},
    {u"acosh", inverseCosh},
    {u"atanh", inverseTanh},
};

} // namespace

namespace OperandFunctions
{

const Function* functionNamed(QStringView lowerCaseName)
{
    if (lowerCaseName.isEmpty() || lowerCaseName.size() > 7)
        return nullptr;
    for (const Function& function : kFunctions) {
        if (function.name == lowerCaseName)
            return &function;
    }
    return nullptr;
}

} // namespace OperandFunctions

Value OperandExpressionEvaluator::evaluateOperandExpression(
    const OperandFunctions::Function& function, std::span<const Value> values, bool resultInDegrees)
{
    for (const Value& value : values) {
        if (!value)
            return value;
    }
    if (values.empty())
        return Value::noResult(NoResultReason::NeedsArgument, function.name.toString());
    return function.apply(values, resultInDegrees);
}
