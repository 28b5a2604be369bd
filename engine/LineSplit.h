// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace LineSplit
{

inline bool isLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

// The lines of a text without their terminators: LF, CR, the pair CR LF, U+0085, U+2028 and
// U+2029. A text that ends with a terminator has a final empty line; an empty text has none.
// The lines are views into `text`.
QList<QStringView> componentsSeparatedByLineSeparators(QStringView text);

// The line that begins at `position`, without its terminator; `position` moves to the start of
// the next line. For walking a long text line by line without cutting it all up first.
QStringView nextLine(QStringView text, qsizetype& position);

} // namespace LineSplit
