// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "OperandExpressionResult.h"

#include <QChar>

#include <optional>

// Applies one operator to two operand results, with the calculator's percentage rules when
// the right operand carries a "%".
class ArithmeticEvaluator
{
public:
    // Nothing for a text that is no operator; otherwise a result whose value may be not a
    // number (division by zero, overflow).
    std::optional<OperandExpressionResult> calculateOperand(const OperandExpressionResult& left,
                                                            const OperandExpressionResult& right,
                                                            QChar operation);
    // The same on the values alone: only whether the right operand is a percentage matters.
    std::optional<Decimal> calculate(const Decimal& left, const Decimal& right,
                                     bool rightIsPercentage, QChar operation) const;

    // Plain multiplication and division: half away from zero, cut to 15 fraction digits.
    const DecimalNumberHandler& decimalOperationHandler() const
    {
        return m_decimalOperationHandler;
    }
    void setDecimalOperationHandler(const DecimalNumberHandler& handler)
    {
        m_decimalOperationHandler = handler;
    }

private:
    DecimalNumberHandler m_decimalOperationHandler{RoundingMode::RoundPlain, 15};
};
