// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "OperandExpression.h"

#include <QString>

// One operand of an expression with its value. Only the postfix of the operand matters to the
// arithmetic: it marks a percentage.
class OperandExpressionResult
{
public:
    OperandExpressionResult() = default;

    static OperandExpressionResult
    operandExpressionValue(const OperandExpression& operandExpression, const Decimal& value)
    {
        OperandExpressionResult result;
        result.m_operandExpression = operandExpression;
        result.m_value = value;
        return result;
    }

    // The result of an operation: no prefix, no postfix, and the value's plain text as its
    // expression. The text is descriptive only, so it is made when somebody asks for it.
    static OperandExpressionResult combined(const Decimal& value)
    {
        OperandExpressionResult result;
        result.m_value = value;
        result.m_combined = true;
        return result;
    }

    OperandExpression operandExpression() const
    {
        if (m_combined)
            return OperandExpression::operandExpressionWithPrefix(QString(), m_value.stringValue(),
                                                                  QString());
        return m_operandExpression;
    }
    void setOperandExpression(const OperandExpression& operandExpression)
    {
        m_operandExpression = operandExpression;
        m_combined = false;
    }
    const Decimal& value() const { return m_value; }
    void setValue(const Decimal& value) { m_value = value; }

    bool isPercentage() const
    {
        return !m_combined && m_operandExpression.postfix().startsWith(u'%');
    }

    bool isEqual(const OperandExpressionResult& other) const
    {
        return operandExpression().isEqual(other.operandExpression()) &&
               m_value.isEqual(other.m_value);
    }
    bool operator==(const OperandExpressionResult& other) const { return isEqual(other); }

    // For diagnostics only.
    QString description() const
    {
        const OperandExpression operand = operandExpression();
        return QStringLiteral("OperandExpressionValue:%1|%2|%3;%4")
            .arg(operand.prefix(), operand.expression(), operand.postfix(), m_value.stringValue());
    }

private:
    OperandExpression m_operandExpression;
    Decimal m_value;
    bool m_combined = false;
};
