// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArithmeticEvaluator.h"
#include "OperandExpressionResult.h"

#include <QChar>
#include <QList>

// The operand results and operators of one expression; operator i stands between operand i and
// operand i + 1.
class ArithmeticSequence
{
public:
    void addOperandExpressionValue(const OperandExpressionResult& operand)
    {
        m_operands.append(operand);
    }
    void addOperation(QChar operation) { m_operations.append(operation); }

    int operandCount() const { return int(m_operands.size()); }
    int operationCount() const { return int(m_operations.size()); }
    const OperandExpressionResult& operandAtIndex(int index) const { return m_operands.at(index); }
    QChar operationAtIndex(int index) const { return m_operations.at(index); }
    QList<QChar> operationsArray() const { return m_operations; }

    // One step: operator i and its two operands are replaced by `result`.
    void evaluateOperationAtIndex(int index, const OperandExpressionResult& result);

    // The value of the whole sequence: the operators applied one step at a time, always the
    // leftmost of the highest level first (ArithmeticOrder), stopping at the first step that
    // is not a number. A long line would make that quadratic, so ArithmeticFolder builds the
    // same grouping in one pass; no operation has side effects, so the value is the same.
    Decimal evaluate(ArithmeticEvaluator& evaluator) const;

    const QList<OperandExpressionResult>& operands() const { return m_operands; }
    void setOperands(const QList<OperandExpressionResult>& operands) { m_operands = operands; }
    const QList<QChar>& operations() const { return m_operations; }
    void setOperations(const QList<QChar>& operations) { m_operations = operations; }

private:
    QList<OperandExpressionResult> m_operands;
    QList<QChar> m_operations;
};
