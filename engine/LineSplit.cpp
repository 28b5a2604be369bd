// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSplit.h"

namespace LineSplit
{

// Returns the line without its terminator and moves `position` to the start of the next one. A
// position past the end is clamped and gives an empty line.
QStringView nextLine(QStringView text, qsizetype& position)
{
    const qsizetype length = text.size();
    const qsizetype start = qMin(position, length);
    qsizetype contentsEnd = start;
    while (contentsEnd < length && !isLineTerminator(text[contentsEnd].unicode()))
        ++contentsEnd;
    position = contentsEnd;
    if (contentsEnd < length) {
        position = contentsEnd + 1;
        // CR LF counts as one terminator: in "a\r\nb" the first call returns "a" and leaves
        // position at 3.
        if (text[contentsEnd] == u'\r' && position < length && text[position] == u'\n')
            ++position;
    }
    return text.sliced(start, contentsEnd - start);
}

QList<QStringView> componentsSeparatedByLineSeparators(QStringView text)
{
    QList<QStringView> lines;
    if (text.isEmpty())
        return lines;
    qsizetype position = 0;
    while (true) {
        // The end test needs the line's start, since position alone can't tell a final terminator
        // from a final line: "a\n" gives "a" and then an empty line.
        const qsizetype start = position;
        lines.append(nextLine(text, position));
        // The contents reached the end of the text: that was the last line.
        if (start + lines.last().size() == text.size())
            break;
    }
    return lines;
}

} // namespace LineSplit
