// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// One operand cut into what stands before its number (a function, constant or variable name),
// the number-like core or parenthesised group, and what follows it ("%", "°", a unit).
//
// The parts are views: into the operand text it was read from, which must outlive it, or into
// text the object holds itself when it was built from owned strings.
class OperandExpression
{
public:
    OperandExpression() = default;

    static bool isNumberCharacter(QChar c)
    {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-' || c == u'+';
    }

    static OperandExpression operandExpressionFromString(QStringView text);
    static OperandExpression operandExpressionWithPrefix(QStringView prefix, QStringView expression,
                                                         QStringView postfix);
    // The same, holding its own copy of the texts.
    static OperandExpression operandExpressionWithPrefix(const QString& prefix,
                                                         const QString& expression,
                                                         const QString& postfix);

    QStringView prefix() const { return m_prefix; }
    QStringView expression() const { return m_expression; }
    QStringView postfix() const { return m_postfix; }
    void setPrefix(QStringView prefix) { m_prefix = prefix; }
    void setExpression(QStringView expression) { m_expression = expression; }
    void setPostfix(QStringView postfix) { m_postfix = postfix; }

    // Absent and empty parts differ, as two absent parts are equal.
    bool isEqual(const OperandExpression& other) const;
    bool operator==(const OperandExpression& other) const { return isEqual(other); }

private:
    QStringView m_prefix;
    QStringView m_expression;
    QStringView m_postfix;
    // Copies share this buffer, so views into it stay valid in every copy.
    QString m_storage;
};
