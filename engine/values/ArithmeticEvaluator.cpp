// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticEvaluator.h"

#include "DecimalFunctions.h"
#include "UnitAlgebra.h"

namespace
{

constexpr RoundingMode kRounding = RoundingMode::RoundPlain;

const Decimal& hundred()
{
    static const Decimal value = Decimal::fromMantissa(100, 0, false);
    return value;
}

Decimal add(const Decimal& a, const Decimal& b)
{
    return DecimalAdd(a, b, kRounding);
}

Decimal subtract(const Decimal& a, const Decimal& b)
{
    return DecimalSubtract(a, b, kRounding);
}

Decimal multiply(const Decimal& a, const Decimal& b)
{
    return DecimalMultiply(a, b, kRounding);
}

Decimal divide(const Decimal& a, const Decimal& b)
{
    return DecimalDivide(a, b, kRounding);
}

// p% of x.
Decimal shareOf(const Decimal& percent, const Decimal& x)
{
    return multiply(x, divide(percent, hundred()));
}

// A percentage on its own: its fraction.
Decimal fractionOf(const Value& value)
{
    return value.isPercentage() ? divide(value.magnitude(), hundred()) : value.magnitude();
}

// A number shown in another base counts as the number it is.
Value plain(const Value& value)
{
    return value.kind() == ValueKind::Based ? Value::number(value.magnitude()) : value;
}

Value doNotAdd(const Value& a, const Value& b)
{
    return Value::noResult(
        NoResultReason::UnitsDoNotAdd,
        UnitPhrase::pair(UnitAlgebra::describe(a.unit()), UnitAlgebra::describe(b.unit())));
}

Value needsPlainNumber(const QString& what)
{
    return Value::noResult(NoResultReason::NeedsPlainNumber, what);
}

// Two quantities of one dimension, the right one in the left one's unit. Temperatures: a
// temperature less a temperature is their difference; a difference added to or taken from a
// temperature is a temperature, and so is a temperature added to one (20 °C + 5 °C is 25 °C).
Value quantitySum(const Value& a, const Value& b, bool subtracting)
{
    if (!UnitAlgebra::sameDimension(a.unit(), b.unit()))
        return doNotAdd(a, b);
    const auto combine = [subtracting](const Decimal& x, const Decimal& y) {
        return subtracting ? subtract(x, y) : add(x, y);
    };
    if (!UnitAlgebra::isTemperature(a.unit()))
        return a.withMagnitude(
            combine(a.magnitude(), UnitAlgebra::inSteps(b.magnitude(), b.unit(), a.unit())));
    const bool leftDifference = Units::definition(a.unit()).difference;
    const bool rightDifference = Units::definition(b.unit()).difference;
    if (leftDifference && !rightDifference) {
        if (subtracting)
            return doNotAdd(a, b);
        // A step added to a temperature: the temperature, on the step's scale.
        const UnitId scale = Units::asAbsolute(a.unit());
        const Decimal right = UnitAlgebra::converted(b.magnitude(), b.unit(), scale);
        return Value::quantity(Decimal::zero(), scale).withMagnitude(add(a.magnitude(), right));
    }
    if (!leftDifference && !rightDifference && subtracting) {
        const Decimal right = UnitAlgebra::converted(b.magnitude(), b.unit(), a.unit());
        return Value::quantity(Decimal::zero(), Units::asDifference(a.unit()))
            .withMagnitude(subtract(a.magnitude(), right));
    }
    // A temperature and a step, or two steps: the right one by the scales' steps alone.
    const Decimal right = UnitAlgebra::inSteps(b.magnitude(), b.unit(), a.unit());
    return a.withMagnitude(combine(a.magnitude(), right));
}

Value sum(const Value& a, const Value& b, bool subtracting)
{
    const auto combine = [subtracting](const Decimal& x, const Decimal& y) {
        return subtracting ? subtract(x, y) : add(x, y);
    };
    // x ± p%: x changed by its share.
    if (b.isPercentage() && !a.isPercentage())
        return a.withMagnitude(combine(a.magnitude(), shareOf(b.magnitude(), a.magnitude())));
    // p% ± x: the share of x, and x.
    if (a.isPercentage() && !b.isPercentage())
        return b.withMagnitude(combine(shareOf(a.magnitude(), b.magnitude()), b.magnitude()));
    if (a.isQuantity() && b.isQuantity())
        return quantitySum(a, b, subtracting);
    // A plain number beside a quantity counts in its unit: 5 kg + 3 is 8 kg.
    const Value& shape = b.isQuantity() ? b : a;
    return shape.withMagnitude(combine(a.magnitude(), b.magnitude()));
}

// The unit of a product or a quotient of two quantities, and its magnitude: the fraction the
// units make of it is applied in the same rounding.
Value quantityProduct(const Value& a, const Value& b, bool dividing)
{
    const std::optional<UnitAlgebra::Product> units =
        UnitAlgebra::product(a.unit(), b.unit(), dividing);
    if (!units)
        return Value::noResult(NoResultReason::UnitTooComplex);
    Decimal magnitude;
    if (dividing)
        magnitude = divide(multiply(a.magnitude(), units->numerator),
                           multiply(b.magnitude(), units->denominator));
    else
        magnitude = divide(multiply(multiply(a.magnitude(), b.magnitude()), units->numerator),
                           units->denominator);
    if (units->unit == 0)
        return Value::checked(magnitude, ValueKind::Number);
    return Value::quantity(Decimal::zero(), units->unit).withMagnitude(magnitude);
}

Value product(const Value& a, const Value& b)
{
    if (a.isPercentage() && b.isPercentage())
        return Value::checked(shareOf(a.magnitude(), b.magnitude()), ValueKind::Percentage);
    if (a.isPercentage() || b.isPercentage()) {
        const Value& share = a.isPercentage() ? a : b;
        const Value& whole = a.isPercentage() ? b : a;
        return whole.withMagnitude(shareOf(share.magnitude(), whole.magnitude()));
    }
    if (a.isQuantity() && b.isQuantity())
        return quantityProduct(a, b, false);
    // A quantity scaled by a number keeps its unit.
    const Value& shape = b.isQuantity() ? b : a;
    return shape.withMagnitude(multiply(a.magnitude(), b.magnitude()));
}

Value quotient(const Value& a, const Value& b)
{
    if (b.magnitude().isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    // x / p%: x is that share of the result.
    if (b.isPercentage() && !a.isPercentage())
        return a.withMagnitude(divide(multiply(a.magnitude(), hundred()), b.magnitude()));
    if (a.isPercentage() && !b.isQuantity())
        return Value::checked(divide(fractionOf(a), fractionOf(b)), ValueKind::Number);
    if (b.isQuantity())
        return quantityProduct(a.isPercentage() ? Value::number(fractionOf(a)) : a, b, true);
    return a.withMagnitude(divide(a.magnitude(), b.magnitude()));
}

// A percentage as the exponent counts with its written number, as Kalo always read it.
Value power(const Value& a, const Value& b)
{
    if (b.isQuantity())
        return needsPlainNumber(QStringLiteral("^"));
    if (a.isQuantity()) {
        if (!DecimalIsWhole(b.magnitude()))
            return Value::noResult(NoResultReason::UnitPowerNotWhole);
        const Decimal& exponent = b.magnitude();
        if (DecimalCompare(DecimalAbsolute(exponent),
                           Decimal::fromMantissa(Units::kMaxExponent, 0, false)) ==
            ComparisonResult::OrderedDescending)
            return Value::noResult(NoResultReason::UnitTooComplex);
        const int n = int(exponent.unsignedIntegerValue()) * (exponent.isNegative() ? -1 : 1);
        const std::optional<UnitId> unit = UnitAlgebra::power(a.unit(), n);
        if (!unit)
            return Value::noResult(NoResultReason::UnitTooComplex);
        if (a.magnitude().isZero() && n < 0)
            return Value::noResult(NoResultReason::DivisionByZero);
        const Decimal magnitude = DecimalRaiseToPower(a.magnitude(), exponent);
        if (*unit == 0)
            return Value::checked(magnitude, ValueKind::Number);
        return Value::quantity(Decimal::zero(), *unit).withMagnitude(magnitude);
    }
    const Decimal base = fractionOf(a);
    if (base.isZero() && b.magnitude().isNegative())
        return Value::noResult(NoResultReason::DivisionByZero);
    if (base.isNegative() && !DecimalIsWhole(b.magnitude()))
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("^"));
    return Value::checked(DecimalRaiseToPower(base, b.magnitude()), ValueKind::Number);
}

// The remainder with the sign of the divisor, as a clock counts: -7 mod 3 is 2. A quantity's
// remainder by one of its dimension is in its unit: 100 min mod 1 h is 40 min.
Value modulo(const Value& a, const Value& b)
{
    if (b.isQuantity() && !a.isQuantity())
        return needsPlainNumber(QStringLiteral("mod"));
    Decimal divisor = b.magnitude();
    if (a.isQuantity() && b.isQuantity()) {
        if (!UnitAlgebra::sameDimension(a.unit(), b.unit()))
            return doNotAdd(a, b);
        divisor = UnitAlgebra::inSteps(divisor, b.unit(), a.unit());
    }
    if (divisor.isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    const Decimal ratio = divide(a.magnitude(), divisor);
    const Decimal whole = DecimalRound(ratio, 0, RoundingMode::RoundDown);
    const Decimal remainder = subtract(a.magnitude(), multiply(whole, divisor));
    // A quotient too long for 38 digits leaves no honest remainder.
    if (ratio.isNaN() || !DecimalIsWhole(whole))
        return Value::noResult(NoResultReason::BeyondRange);
    return a.withMagnitude(remainder);
}

Value percentPhrase(const Value& a, const Value& b, BinaryOperator operation)
{
    const QString word = operation == BinaryOperator::PercentOf    ? QStringLiteral("of")
                         : operation == BinaryOperator::PercentOff ? QStringLiteral("off")
                                                                   : QStringLiteral("on");
    if (!a.isPercentage() || b.isPercentage())
        return Value::noResult(NoResultReason::NeedsPercentage, word);
    const Decimal share = shareOf(a.magnitude(), b.magnitude());
    switch (operation) {
    case BinaryOperator::PercentOff:
        return b.withMagnitude(subtract(b.magnitude(), share));
    case BinaryOperator::PercentOn:
        return b.withMagnitude(add(b.magnitude(), share));
    default:
        return b.withMagnitude(share);
    }
}

Value asPercentOf(const Value& a, const Value& b)
{
    Decimal part = a.magnitude();
    if (a.isQuantity() && b.isQuantity()) {
        if (!UnitAlgebra::sameDimension(a.unit(), b.unit()))
            return doNotAdd(a, b);
        part = UnitAlgebra::converted(part, a.unit(), b.unit());
    }
    if (b.magnitude().isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    return Value::checked(divide(multiply(part, hundred()), b.magnitude()), ValueKind::Percentage);
}

} // namespace

namespace ArithmeticEvaluator
{

Value calculateOperand(const Value& left, const Value& right, BinaryOperator operation)
{
    if (!left)
        return left;
    if (!right)
        return right;
    // A based number counts as a number; only such operands are copied.
    if (left.kind() == ValueKind::Based || right.kind() == ValueKind::Based)
        return calculateOperand(plain(left), plain(right), operation);
    switch (operation) {
    case BinaryOperator::Add:
        return sum(left, right, false);
    case BinaryOperator::Subtract:
        return sum(left, right, true);
    case BinaryOperator::Multiply:
        return product(left, right);
    case BinaryOperator::Divide:
        return quotient(left, right);
    case BinaryOperator::Power:
        return power(left, right);
    case BinaryOperator::Modulo:
        return modulo(left, right);
    case BinaryOperator::PercentOf:
    case BinaryOperator::PercentOff:
    case BinaryOperator::PercentOn:
        return percentPhrase(left, right, operation);
    case BinaryOperator::AsPercentOf:
        return asPercentOf(left, right);
    }
    return Value::noResult(NoResultReason::Incomplete);
}

Value negated(const Value& value)
{
    if (!value)
        return value;
    return plain(value).withMagnitude(
        DecimalMultiply(value.magnitude(), Decimal::minusOne(), kRounding));
}

Value factorial(const Value& value)
{
    if (!value)
        return value;
    if (value.isQuantity())
        return needsPlainNumber(QStringLiteral("!"));
    const Decimal& n = value.magnitude();
    if (value.isPercentage() || !DecimalIsWhole(n))
        return Value::noResult(NoResultReason::NotWhole, QStringLiteral("!"));
    if (n.isNegative())
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("!"));
    return Value::checked(DecimalFactorial(n), ValueKind::Number);
}

Value inDegrees(const Value& value)
{
    if (!value || Units::isDegree(value.unit()))
        return value;
    if (value.isQuantity())
        return needsPlainNumber(QStringLiteral("°"));
    if (value.isPercentage())
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("°"));
    return Value::quantity(value.magnitude(), Units::degree());
}

Value inUnit(const Value& value, UnitId unit)
{
    if (!value)
        return value;
    if (value.isQuantity() || value.isPercentage())
        return needsPlainNumber(Units::definition(unit).symbol);
    return Value::quantity(value.magnitude(), unit);
}

Value asPercentage(const Value& value)
{
    if (!value || value.isPercentage())
        return value;
    if (value.isQuantity())
        return needsPlainNumber(QStringLiteral("%"));
    return Value::percentage(value.magnitude());
}

Value accumulate(const Value& total, const Value& value)
{
    if (!total || !value)
        return !total ? total : value;
    // Quantities add up as a sum does: in the first one's unit, a plain number in it too.
    if (total.isQuantity() || value.isQuantity())
        return sum(plain(total), plain(value), false);
    return plain(total).withMagnitude(add(total.magnitude(), value.magnitude()));
}

Value converted(const Value& value, UnitId unit)
{
    if (!value)
        return value;
    if (!value.isQuantity())
        return Value::noResult(NoResultReason::NoUnitToConvert, Units::definition(unit).symbol);
    if (!UnitAlgebra::sameDimension(value.unit(), unit))
        return Value::noResult(
            NoResultReason::UnitsDoNotConvert,
            UnitPhrase::pair(UnitAlgebra::describe(value.unit()), UnitAlgebra::describe(unit)));
    UnitId resultUnit = unit;
    const Decimal magnitude =
        UnitAlgebra::converted(value.magnitude(), value.unit(), unit, &resultUnit);
    return Value::quantity(Decimal::zero(), resultUnit).withMagnitude(magnitude);
}

Value inBase(const Value& value, int base)
{
    if (!value)
        return value;
    const QString name = base == 16  ? QStringLiteral("hex")
                         : base == 2 ? QStringLiteral("bin")
                         : base == 8 ? QStringLiteral("oct")
                                     : QStringLiteral("dec");
    if (value.isQuantity() || value.isPercentage())
        return needsPlainNumber(name);
    if (base == 10)
        return Value::number(value.magnitude());
    if (!DecimalIsWhole(value.magnitude()))
        return Value::noResult(NoResultReason::NotWhole, name);
    // Beyond 128 bits a base's digits would be more than any column shows.
    unsigned __int128 whole = value.magnitude().coefficient();
    for (int e = value.magnitude().exponent(); e > 0; --e) {
        if (whole > ~static_cast<unsigned __int128>(0) / 10)
            return Value::noResult(NoResultReason::BeyondRange);
        whole *= 10;
    }
    return Value::based(value.magnitude(), base);
}

} // namespace ArithmeticEvaluator
