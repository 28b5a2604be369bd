// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticSequence.h"

#include "ArithmeticFolder.h"

void ArithmeticSequence::evaluateOperationAtIndex(int index, const OperandExpressionResult& result)
{
    m_operations.removeAt(index);
    m_operands[index] = result;
    m_operands.removeAt(index + 1);
}

Decimal ArithmeticSequence::evaluate(ArithmeticEvaluator& evaluator) const
{
    if (m_operands.isEmpty() || m_operands.size() != m_operations.size() + 1)
        return Decimal::notANumber();
    ArithmeticFolder folder(evaluator);
    folder.addOperand(m_operands.first().value(), m_operands.first().isPercentage());
    for (int i = 0; i < m_operations.size(); ++i) {
        folder.addOperation(m_operations[i]);
        folder.addOperand(m_operands[i + 1].value(), m_operands[i + 1].isPercentage());
    }
    return folder.result();
}
