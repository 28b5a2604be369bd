// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArithmeticEvaluator.h"
#include "Decimal.h"

#include <QChar>

#include <array>

// Applies the operators of one expression while its operands arrive, with the grouping of
// ArithmeticOrder: the leftmost operator of the highest level first. Only operands that still
// wait for an operator of a higher level are kept, at most one per level, so an expression of
// any length takes the same little memory.
class ArithmeticFolder
{
public:
    explicit ArithmeticFolder(ArithmeticEvaluator& evaluator) : m_evaluator(evaluator) {}

    // The first operand, then each operator followed by its right operand. Of an operand only
    // its value counts, and whether it is a percentage ("%" after it).
    void addOperand(const Decimal& value, bool percentage);
    void addOperation(QChar operation);

    // The value of everything added; not a number once any step was, or when operands and
    // operators did not alternate.
    Decimal result();

private:
    void _applyPendingFrom(int level);

    // What of an operand the arithmetic reads.
    struct Operand {
        Decimal value;
        bool percentage = false;
    };

    ArithmeticEvaluator& m_evaluator;
    // Pending operators rise strictly in level (0 to 3), so four of them and five operands are
    // the most that can wait.
    std::array<Operand, 5> m_operands;
    std::array<QChar, 4> m_operations;
    int m_operandCount = 0;
    int m_operationCount = 0;
    bool m_failed = false;
};
