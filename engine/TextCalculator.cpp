// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCalculator.h"

#include "ArithmeticEvaluator.h"
#include "ArithmeticSequence.h"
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
    const QString withoutQuotes = Filter::filterQuotes(_normalized(text, normalized));
    const QList<Decimal> results = _calculateText(Filter::filterColon(withoutQuotes), stack, 0);
    // Later statements count only for their assignments.
    const Decimal& first = results.first();
    if (first.isNaN())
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
    const QList<QStringView> statements =
        SeparatorWithParentheses::componentsWithParenthesesSeparatedByString(text, u';');
    if (statements.isEmpty())
        return {Decimal::notANumber()};

    QList<Decimal> results;
    results.reserve(statements.size());
    for (const QStringView statement : statements) {
        const AssignmentExpression assignment =
            AssignmentExpression::assignmentExpressionFromString(statement);
        const Decimal value = _calculateOperationSequence(assignment.expression(), stack, depth);
        results.append(value);
        // Assigned only now, so the expression still saw the old value of its own name.
        if (!assignment.varName().isEmpty())
            stack.insert(assignment.varName().toString().toLower(), value);
    }
    return results;
}

Decimal TextCalculator::_calculateOperationSequence(QStringView text, VariableStack& stack,
                                                    int depth) const
{
    const StringArithmeticSequence pieces =
        StringArithmeticSequence::stringOperationSequenceFromString(text);
    if (pieces.operandCount() == 0 || pieces.operandCount() - pieces.operationCount() != 1)
        return Decimal::notANumber();

    const OperandExpressionEvaluator operandEvaluator;
    ArithmeticSequence sequence;
    for (int i = 0; i < pieces.operandCount(); ++i) {
        const QStringView operandText = pieces.operandAtIndex(i);
        OperandExpression operand = OperandExpression::operandExpressionFromString(operandText);
        if (_mayNameVariable(operand)) {
            if (const std::optional<OperandExpression> variable =
                    assignedVariable(operandText, stack))
                operand = *variable;
        }
        QList<Decimal> values;
        if (Subexpression::hasSubexpression(operand.expression())) {
            const std::optional<QStringView> inner =
                Subexpression::subexpression(operand.expression());
            if (inner && depth < kMaxNestingDepth)
                values = _calculateText(*inner, stack, depth + 1);
            else
                values = {Decimal::notANumber()};
        } else {
            values = {DecimalNumber::decimalNumberForLocale(operand.expression(), m_locale)};
        }
        const Decimal value = operandEvaluator.evaluateOperandExpression(operand, values, stack);
        // Later operands are not evaluated, so assignments inside them do not happen either.
        if (value.isNaN())
            return Decimal::notANumber();
        sequence.addOperandExpressionValue(
            OperandExpressionResult::operandExpressionValue(operand, value));
    }
    for (int i = 0; i < pieces.operationCount(); ++i)
        sequence.addOperation(pieces.operationAtIndex(i));

    ArithmeticEvaluator arithmetic;
    return sequence.evaluate(arithmetic);
}
