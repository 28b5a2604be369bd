// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCalculator.h"

#include "ArithmeticEvaluator.h"
#include "ArithmeticFolder.h"
#include "AssignmentExpression.h"
#include "Filter.h"
#include "InputNormalizer.h"
#include "LocaleNumberReader.h"
#include "OperandExpression.h"
#include "OperandExpressionEvaluator.h"
#include "SeparatorWithParentheses.h"
#include "StringArithmeticSequence.h"
#include "Subexpression.h"
#include "WhiteSpace.h"

#include <QVarLengthArray>

namespace
{

// An operand whose whole text, a trailing "%" or "!" aside, is the name of an assigned variable
// is that variable, whatever digits or signs the name holds: "R1", "net_2", "v1%". Split by
// the number rules, "R1" would be the word R before the number 1. The constant pi stays the
// constant, as it does for a name without digits.
std::optional<OperandExpression> assignedVariable(QStringView operandText,
                                                  const VariableStack& stack)
{
    QStringView name = operandText;
    QStringView mark(u"", 0);
    if (name.endsWith(u'%') || name.endsWith(u'!')) {
        mark = name.last(1);
        name = WhiteSpace::trimmed(name.chopped(1));
    }
    const QString key = QString::fromRawData(name.data(), name.size()).toLower();
    if (key == u"pi" || !stack.contains(key))
        return std::nullopt;
    return OperandExpression::operandExpressionWithPrefix(name, QStringView(u"", 0), mark);
}

} // namespace

std::optional<Decimal> TextCalculator::calculateResultInText(QStringView text) const
{
    VariableStack stack;
    return calculateResultInText(text, stack);
}

std::optional<Decimal> TextCalculator::calculateResultInText(QStringView text,
                                                             VariableStack& stack) const
{
    QString normalized;
    QString unquoted;
    const QStringView line =
        Filter::filterColon(Filter::filterQuotes(_normalized(text, normalized), unquoted));
    // Later statements count only for their assignments, so their values are not kept.
    std::optional<Decimal> first;
    SeparatorWithParentheses::Pieces statements(line, u';');
    while (const std::optional<QStringView> statement = statements.next()) {
        const Decimal value = _calculateStatement(*statement, stack, 0);
        if (!first)
            first = value;
    }
    if (!first || first->isNaN())
        return std::nullopt;
    return first;
}

QList<Decimal> TextCalculator::calculateText(QStringView text, VariableStack& stack) const
{
    QString normalized;
    return _calculateText(_normalized(text, normalized), stack, 0);
}

Decimal TextCalculator::calculateOperationSequenceWithText(QStringView text,
                                                           VariableStack& stack) const
{
    QString normalized;
    return _calculateOperationSequence(_normalized(text, normalized), stack, 0);
}

// A plain number or group is never a name, and a lone word is looked up as one anyway, unless
// it ends in a mark ("total%").
bool TextCalculator::_mayNameVariable(const OperandExpression& operand)
{
    if (operand.prefix().isEmpty() && operand.postfix().isEmpty())
        return false;
    return !operand.expression().isEmpty() || !operand.postfix().isEmpty() ||
           operand.prefix().endsWith(u'%') || operand.prefix().endsWith(u'!');
}

QStringView TextCalculator::_normalized(QStringView text, QString& storage) const
{
    return InputNormalizer::forLocale(m_locale).normalized(text, storage);
}

QList<Decimal> TextCalculator::_calculateText(QStringView text, VariableStack& stack,
                                              int depth) const
{
    QList<Decimal> results;
    SeparatorWithParentheses::Pieces statements(text, u';');
    while (const std::optional<QStringView> statement = statements.next())
        results.append(_calculateStatement(*statement, stack, depth));
    if (results.isEmpty())
        results.append(Decimal::notANumber());
    return results;
}

Decimal TextCalculator::_calculateStatement(QStringView statement, VariableStack& stack,
                                            int depth) const
{
    const AssignmentExpression assignment =
        AssignmentExpression::assignmentExpressionFromString(statement);
    const Decimal value = _calculateOperationSequence(assignment.expression(), stack, depth);
    // Assigned only now, so the expression still saw the old value of its own name.
    if (!assignment.varName().isEmpty())
        stack.insert(assignment.varName().toString().toLower(), value);
    return value;
}

Decimal TextCalculator::_calculateOperationSequence(QStringView text, VariableStack& stack,
                                                    int depth) const
{
    using Piece = StringArithmeticSequence::Piece;
    // Operands and operators must alternate, an operand first and last, which is known only
    // at the last piece, and before any operand is evaluated, because an operand may assign a
    // variable. The few pieces of a usual expression are kept from that check; an expression
    // of more is walked again instead, so a line of millions of operands needs no list of them.
    constexpr qsizetype kPiecesKept = 16;
    QVarLengthArray<Piece, kPiecesKept> kept;
    bool keptAll = true;
    std::optional<Piece> last;
    StringArithmeticSequence::Pieces check(text);
    while (std::optional<Piece> piece = check.next()) {
        if (keptAll && kept.size() < kPiecesKept)
            kept.append(*piece);
        else
            keptAll = false;
        last = piece;
    }
    // Every operand but a last one is cut off by the operator after it.
    if (!last || !last->operation.isNull())
        return Decimal::notANumber();

    // The operands are evaluated and folded as they come; the grouping is that of
    // ArithmeticSequence.
    const OperandExpressionEvaluator operandEvaluator;
    ArithmeticEvaluator arithmetic;
    ArithmeticFolder folder(arithmetic);
    // False once the expression has no value.
    const auto fold = [&](const Piece& piece) {
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            return false;
        OperandExpression operand = OperandExpression::operandExpressionFromString(piece.operand);
        if (_mayNameVariable(operand)) {
            if (const std::optional<OperandExpression> variable =
                    assignedVariable(piece.operand, stack))
                operand = *variable;
        }
        // One value for a number, one per statement for parentheses.
        Decimal number = Decimal::notANumber();
        QList<Decimal> statements;
        if (Subexpression::hasSubexpression(operand.expression())) {
            const std::optional<QStringView> inner =
                Subexpression::subexpression(operand.expression());
            if (inner && depth < kMaxNestingDepth)
                statements = _calculateText(*inner, stack, depth + 1);
        } else {
            number = DecimalNumber::decimalNumberForLocale(operand.expression(), m_locale);
        }
        const std::span<const Decimal> values =
            statements.isEmpty()
                ? std::span<const Decimal>(&number, 1)
                : std::span<const Decimal>(statements.constData(), statements.size());
        const Decimal value = operandEvaluator.evaluateOperandExpression(operand, values, stack);
        // Later operands are not evaluated, so assignments inside them do not happen either.
        if (value.isNaN())
            return false;
        folder.addOperand(value, operand.postfix().startsWith(u'%'));
        if (!piece.operation.isNull())
            folder.addOperation(piece.operation);
        return true;
    };
    if (keptAll) {
        for (const Piece& piece : kept) {
            if (!fold(piece))
                return Decimal::notANumber();
        }
    } else {
        StringArithmeticSequence::Pieces pieces(text);
        while (const std::optional<Piece> piece = pieces.next()) {
            if (!fold(*piece))
                return Decimal::notANumber();
        }
    }
    return folder.result();
}
