// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "OperandExpression.h"
#include "VariableStack.h"

#include <span>

// Gives one operand its value: a plain number, the constant "pi", a variable, or one of the
// functions of OperandFunctions applied to the operand's values; a postfix "!" takes the
// factorial.
class OperandExpressionEvaluator
{
public:
    // `values` holds the operand's number, or one value per statement of its parentheses; it
    // is never empty. Not a number when the operand has no value.
    Decimal evaluateOperandExpression(const OperandExpression& operand,
                                      std::span<const Decimal> values,
                                      const VariableStack& stackVars) const;
};
