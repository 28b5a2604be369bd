// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperandExpressionEvaluator.h"

#include "DecimalFunctions.h"
#include "OperandFunctions.h"
#include "Subexpression.h"

#include <QVarLengthArray>

namespace
{

enum class FactorialMark { None, Once, Unsupported };

// "5!" asks for a factorial; "5!!" would be a double factorial or a factorial of a factorial,
// and Kalo guesses neither.
FactorialMark factorialMark(QStringView postfix)
{
    if (!postfix.startsWith(u'!'))
        return FactorialMark::None;
    return postfix.startsWith(u"!!") ? FactorialMark::Unsupported : FactorialMark::Once;
}

Decimal withFactorial(const Decimal& value, FactorialMark mark)
{
    switch (mark) {
    case FactorialMark::None:
        return value;
    case FactorialMark::Once:
        return DecimalFactorial(value);
    case FactorialMark::Unsupported:
        break;
    }
    return Decimal::notANumber();
}

} // namespace

Decimal OperandExpressionEvaluator::evaluateOperandExpression(const OperandExpression& operand,
                                                              std::span<const Decimal> values,
                                                              const VariableStack& stackVars) const
{
    const Decimal& head = values.front();
    // No copy of a name that is lower-case already, as nearly all are.
    const QStringView prefix = operand.prefix();
    const QString name =
        prefix.isEmpty() ? QString() : QString::fromRawData(prefix.data(), prefix.size()).toLower();
    const FactorialMark factorial = factorialMark(operand.postfix());

    if (head.isNaN()) {
        // The constant wins over a variable of the same name.
        if (name == u"pi")
            return withFactorial(DecimalFromDouble(OperandFunctions::kPi), factorial);
        const auto stored = stackVars.constFind(name);
        if (stored != stackVars.constEnd())
            return withFactorial(*stored, factorial);
    }
    for (const Decimal& value : values) {
        if (value.isNaN())
            return Decimal::notANumber();
    }

    const OperandFunctions::Function function = OperandFunctions::functionNamed(name);
    // Unknown words before a number are labels: "$ 5" is 5.
    if (!function)
        return withFactorial(head, factorial);
    if (factorial == FactorialMark::None)
        return function(values, operand.postfix());
    // "sqrt(16)!" is the factorial of the function's result, "sqrt 16!" the function of a
    // factorial, as in written mathematics.
    if (Subexpression::hasSubexpression(operand.expression()))
        return withFactorial(function(values, operand.postfix()), factorial);
    QVarLengthArray<Decimal, 4> arguments(values.begin(), values.end());
    arguments.front() = withFactorial(head, factorial);
    if (arguments.front().isNaN())
        return Decimal::notANumber();
    return function(std::span<const Decimal>(arguments.data(), arguments.size()),
                    operand.postfix());
}
