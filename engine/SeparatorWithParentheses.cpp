// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeparatorWithParentheses.h"

namespace SeparatorWithParentheses
{

QList<QStringView> componentsWithParenthesesSeparatedByString(QStringView text, QChar separator)
{
    QList<QStringView> pieces;
    qsizetype depth = 0;
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == separator && depth == 0) {
            pieces.append(text.sliced(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    if (pieceStart < text.size())
        pieces.append(text.sliced(pieceStart));
    return pieces;
}

} // namespace SeparatorWithParentheses
