// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <cstdint>

enum class BinaryOperator : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Modulo,
    PercentOf,   // 20% of 50
    PercentOff,  // 20% off 50
    PercentOn,   // 20% on 50
    AsPercentOf, // 10 as % of 50
};

// The arithmetic of values: what each operator makes of two operands of each kind. Every
// result is correctly rounded to 38 significant digits; one beyond the range has no result and
// says so. A percentage stands for its share of the other operand where one is there to take
// it from (100 + 10% is 110, 10% * 200 is 20, 50 / 10% is 500), for its fraction where not;
// an angle in degrees stays one when it is added to, scaled or divided by a number.
namespace ArithmeticEvaluator
{

// An operand without a result makes the result that operand.
Value calculateOperand(const Value& left, const Value& right, BinaryOperator operation);

Value negated(const Value& value);
Value factorial(const Value& value);
// 30° as an angle: a number becomes degrees; anything else has no result.
Value inDegrees(const Value& value);
// A number as a percentage, as "10%" makes it.
Value asPercentage(const Value& value);

// The running total and sum(): magnitudes add up, in the kind of the first value.
Value accumulate(const Value& total, const Value& value);

} // namespace ArithmeticEvaluator
