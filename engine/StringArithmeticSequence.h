// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

#include <optional>

// One expression cut into operand texts and the binary operators between them. Operator i
// stands between operand i and operand i + 1. The operand texts are trimmed views into the
// text the sequence was made from, which must outlive it.
class StringArithmeticSequence
{
public:
    static bool isOperator(QChar c)
    {
        return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^';
    }

    // The sign of an exponent: "+" or "-" right after a digit and "e" or "E", and right before a
    // digit, as in 2.5e-4.
    static bool isExponentSign(QStringView text, qsizetype index);

    // A leading sign, or an operator right after another, stays with the next operand, and so
    // does the sign of an exponent; an operator inside parentheses never cuts.
    static StringArithmeticSequence stringOperationSequenceFromString(QStringView text);

    // One operand and the operator that follows it; a null operator after the last operand.
    struct Piece {
        QStringView operand;
        QChar operation;
    };

    // The pieces of stringOperationSequenceFromString one at a time, so that a line of millions
    // of operands needs no list of them.
    class Pieces
    {
    public:
        explicit Pieces(QStringView text) : m_text(text) {}
        // The next piece; nothing after the last.
        std::optional<Piece> next();

    private:
        QStringView m_text;
        qsizetype m_position = 0;
        bool m_done = false;
    };

    QStringView operandAtIndex(int index) const { return m_operands.at(index); }
    QChar operationAtIndex(int index) const { return m_operations.at(index); }
    QChar operationNextToOperand(int index) const { return m_operations.at(index); }
    QChar operationBeforeOperand(int index) const { return m_operations.at(index - 1); }
    int operandCount() const { return int(m_operands.size()); }
    int operationCount() const { return int(m_operations.size()); }

    void addOperand(QStringView operand) { m_operands.append(operand); }
    void addOperation(QChar operation) { m_operations.append(operation); }

    const QList<QStringView>& operands() const { return m_operands; }
    const QList<QChar>& operations() const { return m_operations; }
    void setOperands(const QList<QStringView>& operands) { m_operands = operands; }
    void setOperations(const QList<QChar>& operations) { m_operations = operations; }

private:
    QList<QStringView> m_operands;
    QList<QChar> m_operations;
};
