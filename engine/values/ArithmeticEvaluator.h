// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Unit.h"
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
// it from (100 + 10% is 110, 10% * 200 is 20, 50 / 10% is 500), for its fraction where not.
// Quantities add in the left one's unit, and a plain number beside one counts in its unit
// (5 kg + 3 is 8 kg); products and quotients combine units (2 kW * 3 h is 6 kWh), and one
// without dimension is a number (6 h / 45 min is 8). Quantities that do not fit have no
// result and say why.
namespace ArithmeticEvaluator
{

// An operand without a result makes the result that operand.
Value calculateOperand(const Value& left, const Value& right, BinaryOperator operation);

Value negated(const Value& value);
Value factorial(const Value& value);
// 30° as an angle: a number becomes degrees; anything else has no result.
Value inDegrees(const Value& value);
// 5 km: a number in the unit written after it.
Value inUnit(const Value& value, UnitId unit);
// A number as a percentage, as "10%" makes it.
Value asPercentage(const Value& value);

// The running total and sum(): magnitudes add up, in the kind of the first value; quantities
// in the first one's unit.
Value accumulate(const Value& total, const Value& value);

// "5 km in mi": the same quantity in another unit of its dimension.
Value converted(const Value& value, UnitId unit);
// "255 in hex": a whole number of at most 128 bits shown in base 16, 2 or 8.
Value inBase(const Value& value, int base);

} // namespace ArithmeticEvaluator
