// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticEvaluator.h"

#include "DecimalFunctions.h"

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

// The kind of a sum or a scaled value: an angle stays one, anything else is a number.
ValueKind angleOr(const Value& a, const Value& b, ValueKind otherwise)
{
    return a.isDegrees() || b.isDegrees() ? ValueKind::Degrees : otherwise;
}

Value sum(const Value& a, const Value& b, bool subtracting)
{
    const auto combine = [subtracting](const Decimal& x, const Decimal& y) {
        return subtracting ? subtract(x, y) : add(x, y);
    };
    // x ± p%: x changed by its share.
    if (b.isPercentage() && !a.isPercentage())
        return Value::checked(combine(a.magnitude(), shareOf(b.magnitude(), a.magnitude())),
                              a.kind());
    // p% ± x: the share of x, and x.
    if (a.isPercentage() && !b.isPercentage())
        return Value::checked(combine(shareOf(a.magnitude(), b.magnitude()), b.magnitude()),
                              b.kind());
    return Value::checked(
        combine(a.magnitude(), b.magnitude()),
        angleOr(a, b, a.isPercentage() ? ValueKind::Percentage : ValueKind::Number));
}

Value product(const Value& a, const Value& b)
{
    if (a.isPercentage() && b.isPercentage())
        return Value::checked(shareOf(a.magnitude(), b.magnitude()), ValueKind::Percentage);
    if (a.isPercentage() || b.isPercentage()) {
        const Value& share = a.isPercentage() ? a : b;
        const Value& whole = a.isPercentage() ? b : a;
        return Value::checked(shareOf(share.magnitude(), whole.magnitude()), whole.kind());
    }
    if (a.isDegrees() && b.isDegrees())
        return Value::checked(multiply(a.magnitude(), b.magnitude()), ValueKind::Number);
    return Value::checked(multiply(a.magnitude(), b.magnitude()), angleOr(a, b, ValueKind::Number));
}

Value quotient(const Value& a, const Value& b)
{
    if (b.magnitude().isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    // x / p%: x is that share of the result.
    if (b.isPercentage() && !a.isPercentage())
        return Value::checked(divide(multiply(a.magnitude(), hundred()), b.magnitude()), a.kind());
    if (a.isPercentage())
        return Value::checked(divide(fractionOf(a), fractionOf(b)), ValueKind::Number);
    const ValueKind kind = a.isDegrees() && !b.isDegrees() ? ValueKind::Degrees : ValueKind::Number;
    return Value::checked(divide(a.magnitude(), b.magnitude()), kind);
}

// A percentage as the exponent counts with its written number, as Kalo always read it.
Value power(const Value& a, const Value& b)
{
    const Decimal base = fractionOf(a);
    if (base.isZero() && b.magnitude().isNegative())
        return Value::noResult(NoResultReason::DivisionByZero);
    if (base.isNegative() && !DecimalIsWhole(b.magnitude()))
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("^"));
    return Value::checked(DecimalRaiseToPower(base, b.magnitude()), ValueKind::Number);
}

// The remainder with the sign of the divisor, as a clock counts: -7 mod 3 is 2.
Value modulo(const Value& a, const Value& b)
{
    const Decimal& divisor = b.magnitude();
    if (divisor.isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    const Decimal ratio = divide(a.magnitude(), divisor);
    const Decimal whole = DecimalRound(ratio, 0, RoundingMode::RoundDown);
    const Decimal remainder = subtract(a.magnitude(), multiply(whole, divisor));
    // A quotient too long for 38 digits leaves no honest remainder.
    if (ratio.isNaN() || !DecimalIsWhole(whole))
        return Value::noResult(NoResultReason::BeyondRange);
    return Value::checked(remainder, a.kind());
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
        return Value::checked(subtract(b.magnitude(), share), b.kind());
    case BinaryOperator::PercentOn:
        return Value::checked(add(b.magnitude(), share), b.kind());
    default:
        return Value::checked(share, b.kind());
    }
}

Value asPercentOf(const Value& a, const Value& b)
{
    if (b.magnitude().isZero())
        return Value::noResult(NoResultReason::DivisionByZero);
    return Value::checked(divide(multiply(a.magnitude(), hundred()), b.magnitude()),
                          ValueKind::Percentage);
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
    return Value::ofKind(DecimalMultiply(value.magnitude(), Decimal::minusOne(), kRounding),
                         value.kind());
}

Value factorial(const Value& value)
{
    if (!value)
        return value;
    const Decimal& n = value.magnitude();
    if (!value.isNumber() || !DecimalIsWhole(n))
        return Value::noResult(NoResultReason::NotWhole, QStringLiteral("!"));
    if (n.isNegative())
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("!"));
    return Value::checked(DecimalFactorial(n), ValueKind::Number);
}

Value inDegrees(const Value& value)
{
    if (!value || value.isDegrees())
        return value;
    if (!value.isNumber())
        return Value::noResult(NoResultReason::OutsideDomain, QStringLiteral("°"));
    return Value::degrees(value.magnitude());
}

Value asPercentage(const Value& value)
{
    if (!value || value.isPercentage())
        return value;
    return Value::percentage(value.magnitude());
}

Value accumulate(const Value& total, const Value& value)
{
    if (!total || !value)
        return !total ? total : value;
    return Value::checked(add(total.magnitude(), value.magnitude()), total.kind());
}

} // namespace ArithmeticEvaluator
