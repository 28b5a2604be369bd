// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperandExpressionEvaluator.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.141592653589793;

// Degrees only when the postfix says so; radians otherwise.
double angleArgument(const Decimal& value, QStringView postfix)
{
    double x = value.doubleValue();
    if (postfix.startsWith(u'\u00B0'))
        x = x * kPi / 180;
    return x;
}

} // namespace

Decimal OperandExpressionEvaluator::evaluateOperandExpression(const OperandExpression& operand,
                                                              const QList<Decimal>& values,
                                                              const VariableStack& stackVars) const
{
    const Decimal& head = values.first();
    const QString name = operand.prefix().toString().toLower();

    if (head.isNaN()) {
        // The constant wins over a variable of the same name.
        if (name == u"pi")
            return DecimalFromDouble(kPi);
        const auto stored = stackVars.constFind(name);
        if (stored != stackVars.constEnd())
            return *stored;
    }
    for (const Decimal& value : values) {
        if (value.isNaN())
            return Decimal::notANumber();
    }

    if (name == u"sum") {
        Decimal total = Decimal::zero();
        for (const Decimal& value : values)
            total = total.decimalNumberByAdding(value);
        return total;
    }
    if (name == u"sqrt")
        return DecimalFromDouble(std::sqrt(head.doubleValue()));
    if (name == u"sin")
        return DecimalFromDouble(std::sin(angleArgument(head, operand.postfix())));
    if (name == u"cos")
        return DecimalFromDouble(std::cos(angleArgument(head, operand.postfix())));
    if (name == u"tan" || name == u"tg")
        return DecimalFromDouble(std::tan(angleArgument(head, operand.postfix())));
    // Unknown words before a number are labels: "$ 5" is 5.
    return head;
}
