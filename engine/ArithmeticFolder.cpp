// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArithmeticFolder.h"

#include "ArithmeticOrder.h"

void ArithmeticFolder::addOperand(const Decimal& value, bool percentage)
{
    if (m_failed)
        return;
    if (m_operandCount != m_operationCount) {
        m_failed = true;
        return;
    }
    m_operands[std::size_t(m_operandCount++)] = {value, percentage};
}

void ArithmeticFolder::addOperation(QChar operation)
{
    if (m_failed)
        return;
    if (m_operandCount != m_operationCount + 1) {
        m_failed = true;
        return;
    }
    // Equal levels apply left to right, so an earlier operator of the same level goes first.
    _applyPendingFrom(ArithmeticOrder::levelOfOperation(operation));
    if (!m_failed)
        m_operations[std::size_t(m_operationCount++)] = operation;
}

Decimal ArithmeticFolder::result()
{
    if (!m_failed && m_operandCount != m_operationCount + 1)
        m_failed = true;
    _applyPendingFrom(0);
    if (m_failed)
        return Decimal::notANumber();
    return m_operands[0].value;
}

void ArithmeticFolder::_applyPendingFrom(int level)
{
    while (!m_failed && m_operationCount > 0 &&
           ArithmeticOrder::levelOfOperation(m_operations[std::size_t(m_operationCount - 1)]) >=
               level) {
        const QChar operation = m_operations[std::size_t(--m_operationCount)];
        Operand& left = m_operands[std::size_t(m_operandCount - 2)];
        const Operand& right = m_operands[std::size_t(m_operandCount - 1)];
        const std::optional<Decimal> combined =
            m_evaluator.calculate(left.value, right.value, right.percentage, operation);
        --m_operandCount;
        // The combined operand carries no postfix: a percentage mark never outlives the
        // operation it took part in.
        if (!combined || combined->isNaN())
            m_failed = true;
        else
            left = {*combined, false};
    }
}
