// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticSequence.h"

#include "ArithmeticOrder.h"

#include <vector>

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

    std::vector<OperandExpressionResult> values;
    std::vector<QChar> pending;
    values.reserve(m_operands.size());
    pending.reserve(m_operations.size());
    // Applies the newest pending operator; false when that made the expression valueless.
    auto applyTop = [&]() {
        const QChar operation = pending.back();
        pending.pop_back();
        const auto combined =
            evaluator.calculateOperand(values[values.size() - 2], values.back(), operation);
        values.pop_back();
        values.pop_back();
        if (!combined || combined->value().isNaN())
            return false;
        values.push_back(*combined);
        return true;
    };

    values.push_back(m_operands.first());
    for (int i = 0; i < m_operations.size(); ++i) {
        const QChar operation = m_operations[i];
        const int level = ArithmeticOrder::levelOfOperation(operation);
        // Equal levels apply left to right, so an earlier operator of the same level goes first.
        while (!pending.empty() && ArithmeticOrder::levelOfOperation(pending.back()) >= level) {
            if (!applyTop())
                return Decimal::notANumber();
        }
        pending.push_back(operation);
        values.push_back(m_operands[i + 1]);
    }
    while (!pending.empty()) {
        if (!applyTop())
            return Decimal::notANumber();
    }
    return values.front().value();
}
