// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCalculator.h"

#include "ArithmeticEvaluator.h"
#include "ArithmeticSequence.h"
#include "AssignmentExpression.h"
#include "Filter.h"
#include "LocaleNumberReader.h"
#include "OperandExpression.h"
#include "OperandExpressionEvaluator.h"
#include "SeparatorWithParentheses.h"
#include "StringArithmeticSequence.h"
#include "Subexpression.h"

std::optional<Decimal> TextCalculator::calculateResultInText(QStringView text) const
{
    VariableStack stack;
    return calculateResultInText(text, stack);
}

std::optional<Decimal> TextCalculator::calculateResultInText(QStringView text,
                                                             VariableStack& stack) const
{
    const QString withoutQuotes = Filter::filterQuotes(text);
    const QList<Decimal> results = calculateText(Filter::filterColon(withoutQuotes), stack);
    // Later statements count only for their assignments.
    const Decimal& first = results.first();
    if (first.isNaN())
        return std::nullopt;
    return first;
}

QList<Decimal> TextCalculator::calculateText(QStringView text, VariableStack& stack) const
{
    return _calculateText(text, stack, 0);
}

Decimal TextCalculator::calculateOperationSequenceWithText(QStringView text,
                                                           VariableStack& stack) const
{
    return _calculateOperationSequence(text, stack, 0);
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
        const OperandExpression operand =
            OperandExpression::operandExpressionFromString(pieces.operandAtIndex(i));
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
