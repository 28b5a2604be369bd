// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// A statement cut at its first top-level "=": the name to assign and the expression. Both are
// trimmed views into the statement; a statement without "=" has a null varName.
class AssignmentExpression
{
public:
    static AssignmentExpression assignmentExpressionFromString(QStringView statement);

    QStringView varName() const { return m_varName; }
    void setVarName(QStringView varName) { m_varName = varName; }
    QStringView expression() const { return m_expression; }
    void setExpression(QStringView expression) { m_expression = expression; }

private:
    QStringView m_varName;
    QStringView m_expression;
};
