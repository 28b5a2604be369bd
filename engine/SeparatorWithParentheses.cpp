// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeparatorWithParentheses.h"

namespace SeparatorWithParentheses
{

QList<QStringView> componentsWithParenthesesSeparatedByString(QStringView text, QChar separator)
{
    QList<QStringView> pieces;
    Pieces walk(text, separator);
    while (const std::optional<QStringView> piece = walk.next())
        pieces.append(*piece);
    return pieces;
}

std::optional<QStringView> Pieces::next()
{
    const qsizetype start = m_position;
    if (start >= m_text.size())
        return std::nullopt;
    // Most statements hold no separator at all, which a search finds faster than the walk.
    if (!m_text.sliced(start).contains(m_separator)) {
        m_position = m_text.size();
        return m_text.sliced(start);
    }
    // A piece ends only at depth 0, so every piece starts there.
    qsizetype depth = 0;
    for (qsizetype i = start; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == m_separator && depth == 0) {
            m_position = i + 1;
            return m_text.sliced(start, i - start);
        }
    }
    m_position = m_text.size();
    return m_text.sliced(start);
}

} // namespace SeparatorWithParentheses
