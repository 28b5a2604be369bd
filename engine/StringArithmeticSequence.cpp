// SPDX-License-Identifier: GPL-3.0-or-later
#include "StringArithmeticSequence.h"

#include "WhiteSpace.h"

namespace
{

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool StringArithmeticSequence::isExponentSign(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if ((c != u'+' && c != u'-') || index < 2 || index + 1 >= text.size())
        return false;
    const QChar e = text[index - 1];
    return (e == u'e' || e == u'E') && isAsciiDigit(text[index - 2]) &&
           isAsciiDigit(text[index + 1]);
}

StringArithmeticSequence
StringArithmeticSequence::stringOperationSequenceFromString(QStringView text)
{
    StringArithmeticSequence sequence;
    Pieces walk(text);
    while (const std::optional<Piece> piece = walk.next()) {
        sequence.addOperand(piece->operand);
        if (!piece->operation.isNull())
            sequence.addOperation(piece->operation);
    }
    return sequence;
}

std::optional<StringArithmeticSequence::Piece> StringArithmeticSequence::Pieces::next()
{
    if (m_done)
        return std::nullopt;
    const qsizetype start = m_position;
    // Only U+0020 counts as nothing before an operator: a tab or a no-break space is text.
    bool hasContent = false;
    // A cut happens only at depth 0, so every piece starts there.
    qsizetype depth = 0;
    for (qsizetype i = start; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (!isOperator(c) || isExponentSign(m_text, i)) {
            if (c != u' ')
                hasContent = true;
            continue;
        }
        if (i > start && hasContent && depth == 0) {
            m_position = i + 1;
            return Piece{WhiteSpace::trimmed(m_text.sliced(start, i - start)), c};
        }
    }
    m_done = true;
    const QStringView rest = WhiteSpace::trimmed(m_text.sliced(start));
    if (rest.isEmpty())
        return std::nullopt;
    return Piece{rest, QChar()};
}
