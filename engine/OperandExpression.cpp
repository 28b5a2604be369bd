// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperandExpression.h"

#include "WhiteSpace.h"

#include <algorithm>

namespace
{

bool samePart(QStringView a, QStringView b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The "e" or "E" of an exponent: right after a digit, and followed by digits, with or without
// a sign, as in 2.5e-4. The sign and digits are number characters already.
bool isExponentMark(QStringView text, qsizetype i)
{
    if ((text[i] != u'e' && text[i] != u'E') || i == 0 || !isAsciiDigit(text[i - 1]))
        return false;
    qsizetype next = i + 1;
    if (next < text.size() && (text[next] == u'+' || text[next] == u'-'))
        ++next;
    return next < text.size() && isAsciiDigit(text[next]);
}

// "log2" is a function name that ends in a digit: where it opens the operand and is followed by
// nothing, white space or "(", its digit belongs to the name, not to a number.
bool isDigitOfFunctionName(QStringView text, qsizetype i)
{
    constexpr QStringView kName = u"log2";
    if (i != kName.size() - 1 || !text.startsWith(kName, Qt::CaseInsensitive))
        return false;
    return i + 1 == text.size() || text[i + 1] == u'(' ||
           WhiteSpace::isWhiteSpace(text[i + 1].unicode());
}

// A present but empty part must stay distinguishable from an absent one.
QStringView presentPart(QStringView view)
{
    return view.isNull() ? QStringView(u"", 0) : view;
}

} // namespace

OperandExpression OperandExpression::operandExpressionFromString(QStringView text)
{
    OperandExpression result;
    if (text.isNull())
        return result;

    // A plain number, as nearly every operand is, is all expression, as the walk below would
    // find: it enters the expression at the first character and never leaves it.
    if (!text.isEmpty() && isNumberCharacter(text[0]) &&
        std::all_of(text.begin(), text.end(),
                    [](QChar c) { return isNumberCharacter(c) || c == u' '; })) {
        result.m_prefix = presentPart(text.first(0));
        result.m_expression = presentPart(WhiteSpace::trimmed(text));
        result.m_postfix = presentPart(text.sliced(text.size()));
        return result;
    }

    enum State { Prefix, Expression, Postfix };
    State state = Prefix;
    qsizetype depth = 0;
    bool inGroup = false;
    qsizetype expressionStart = text.size();
    qsizetype postfixStart = text.size();

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(') {
            if (depth == 0)
                inGroup = true;
            ++depth;
        }
        const State before = state;
        if (inGroup && state != Postfix) {
            state = Expression;
        } else {
            if (state == Prefix && isNumberCharacter(c) && !isDigitOfFunctionName(text, i))
                state = Expression;
            if (state == Expression && !isNumberCharacter(c) && c != u' ' &&
                !isExponentMark(text, i))
                state = Postfix;
        }
        if (c == u')') {
            --depth;
            if (depth == 0)
                inGroup = false;
        }
        if (state != before) {
            if (before == Prefix)
                expressionStart = i;
            if (state == Postfix)
                postfixStart = i;
        }
    }

    result.m_prefix = presentPart(WhiteSpace::trimmed(text.first(expressionStart)));
    result.m_expression = presentPart(
        WhiteSpace::trimmed(text.sliced(expressionStart, postfixStart - expressionStart)));
    result.m_postfix = presentPart(WhiteSpace::trimmed(text.sliced(postfixStart)));
    return result;
}

OperandExpression OperandExpression::operandExpressionWithPrefix(QStringView prefix,
                                                                 QStringView expression,
                                                                 QStringView postfix)
{
    OperandExpression result;
    result.m_prefix = prefix;
    result.m_expression = expression;
    result.m_postfix = postfix;
    return result;
}

OperandExpression OperandExpression::operandExpressionWithPrefix(const QString& prefix,
                                                                 const QString& expression,
                                                                 const QString& postfix)
{
    OperandExpression result;
    result.m_storage = prefix + expression + postfix;
    const QStringView all(result.m_storage);
    result.m_prefix = prefix.isNull() ? QStringView() : presentPart(all.first(prefix.size()));
    result.m_expression = expression.isNull()
                              ? QStringView()
                              : presentPart(all.sliced(prefix.size(), expression.size()));
    result.m_postfix = postfix.isNull() ? QStringView() : presentPart(all.last(postfix.size()));
    return result;
}

bool OperandExpression::isEqual(const OperandExpression& other) const
{
    return samePart(m_prefix, other.m_prefix) && samePart(m_expression, other.m_expression) &&
           samePart(m_postfix, other.m_postfix);
}
