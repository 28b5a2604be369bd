// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"

#include <QStringView>

#include <span>

// The functions a line can call, by name: sums and averages over any number of values, the
// roots, logarithms and exponential, rounding, and the angle and hyperbolic functions (in
// radians, or in degrees when the angle is written with °).
namespace OperandFunctions
{

struct Function {
    QStringView name;
    // Every argument has a value; there is at least one.
    Value (*apply)(std::span<const Value> arguments, bool resultInDegrees);
    // asin, acos and atan give their angle in degrees when a ° follows the call.
    bool givesAngle = false;
};

// The function of that lower-case name, or none.
const Function* functionNamed(QStringView lowerCaseName);

} // namespace OperandFunctions

// Applies a function to the values of its operand: the statements in its parentheses, or the
// one operand after its name.
class OperandExpressionEvaluator
{
public:
    // The first argument without a value is the result; otherwise the function's.
    static Value evaluateOperandExpression(const OperandFunctions::Function& function,
                                           std::span<const Value> values, bool resultInDegrees);
};
