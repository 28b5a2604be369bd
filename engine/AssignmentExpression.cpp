// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssignmentExpression.h"

#include "SeparatorWithParentheses.h"
#include "WhiteSpace.h"

AssignmentExpression AssignmentExpression::assignmentExpressionFromString(QStringView statement)
{
    AssignmentExpression result;
    SeparatorWithParentheses::Pieces pieces(statement, u'=');
    const std::optional<QStringView> first = pieces.next();
    if (!first)
        return result;
    // "a = b = 5" assigns the value of b to a: pieces after the second are ignored.
    if (const std::optional<QStringView> second = pieces.next()) {
        result.m_varName = WhiteSpace::trimmed(*first);
        result.m_expression = WhiteSpace::trimmed(*second);
    } else {
        result.m_expression = WhiteSpace::trimmed(*first);
    }
    return result;
}
