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
    qsizetype bufferStart = 0;
    // Only U+0020 counts as nothing before an operator: a tab or a no-break space is text.
    bool hasContent = false;
    qsizetype depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (!isOperator(c) || isExponentSign(text, i)) {
            if (c != u' ')
                hasContent = true;
            continue;
        }
        if (i > bufferStart && hasContent && depth == 0) {
            sequence.addOperand(WhiteSpace::trimmed(text.sliced(bufferStart, i - bufferStart)));
            sequence.addOperation(c);
            bufferStart = i + 1;
            hasContent = false;
        }
    }
    const QStringView rest = WhiteSpace::trimmed(text.sliced(bufferStart));
    if (!rest.isEmpty())
        sequence.addOperand(rest);
    return sequence;
}
