// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssignmentExpression.h"

#include "SeparatorWithParentheses.h"
#include "WhiteSpace.h"

AssignmentExpression AssignmentExpression::assignmentExpressionFromString(QStringView statement)
{
    AssignmentExpression result;
    const QList<QStringView> pieces =
        SeparatorWithParentheses::componentsWithParenthesesSeparatedByString(statement, u'=');
    // "a = b = 5" assigns the value of b to a: pieces after the second are ignored.
    if (pieces.size() >= 2) {
        result.m_varName = WhiteSpace::trimmed(pieces[0]);
        result.m_expression = WhiteSpace::trimmed(pieces[1]);
    } else if (pieces.size() == 1) {
        result.m_expression = WhiteSpace::trimmed(pieces[0]);
    }
    return result;
}
