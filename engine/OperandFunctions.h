// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"

#include <QStringView>

#include <span>

// The functions an operand's prefix can name: "sum", "min", "max", "avg" of all the operand's
// values; "sqrt", "ln", "log" (base 10), "log2", "exp", "abs", "floor", "ceil" of the first;
// "round" of the first, to as many fraction digits as the second says (none without one); and
// "sin", "cos", "tan" ("tg") and their inverses "asin", "acos", "atan" in double precision, in
// radians, or in degrees when the operand's postfix begins with "°".
namespace OperandFunctions
{

// π in double precision: the constant "pi" and the conversions between degrees and radians.
constexpr double kPi = 3.141592653589793;

// `values` is never empty and holds no not a number; the result is not a number outside the
// function's domain.
using Function = Decimal (*)(std::span<const Decimal> values, QStringView postfix);

// The function of a lower-cased name; none for any other name.
Function functionNamed(QStringView name);

} // namespace OperandFunctions
