// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentText.h"

#include "Paragraph.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace
{

// How many units two stretches share from their start; compared a block at a time.
qsizetype sharedPrefix(QStringView a, QStringView b)
{
    const qsizetype length = std::min(a.size(), b.size());
    if (a.data() == b.data())
        return length;
    constexpr qsizetype kBlock = 512;
    qsizetype i = 0;
    while (i + kBlock <= length &&
           std::memcmp(a.data() + i, b.data() + i, std::size_t(kBlock) * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < length && a[i] == b[i])
        ++i;
    return i;
}

// Where the paragraph that holds `index` ends, after its terminator; the end of the text when
// it has none.
qsizetype paragraphEndFrom(QStringView text, qsizetype index)
{
    for (qsizetype i = index; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!Paragraph::isParagraphTerminator(c))
            continue;
        return c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
    }
    return text.size();
}

bool endsParagraph(QStringView text)
{
    return !text.isEmpty() && Paragraph::isParagraphTerminator(text.back().unicode());
}

} // namespace

DocumentText::DocumentText(const QString& text, qsizetype pieceLength)
    : m_pieceLength(std::max<qsizetype>(1, pieceLength))
{
    if (text.isEmpty())
        return;
    m_pieces.append(text);
    m_starts.append(0);
    m_size = text.size();
}

QString DocumentText::toString() const
{
    if (m_pieces.size() == 1)
        return m_pieces.constFirst();
    QString text;
    text.reserve(m_size);
    for (const QString& piece : m_pieces)
        text += piece;
    return text;
}

QChar DocumentText::at(qsizetype position) const
{
    const qsizetype index = pieceAt(position);
    return m_pieces[index][position - m_starts[index]];
}

qsizetype DocumentText::pieceAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position);
    return std::max<qsizetype>(0, (after - m_starts.cbegin()) - 1);
}

qsizetype DocumentText::sharedPieceCount(const DocumentText& other) const
{
    QSet<const QChar*> held;
    for (const QString& piece : other.m_pieces)
        held.insert(piece.constData());
    return std::count_if(m_pieces.cbegin(), m_pieces.cend(), [&held](const QString& piece) {
        return held.contains(piece.constData());
    });
}

QList<QString> DocumentText::_cut(const QString& stretch) const
{
    QList<QString> pieces;
    qsizetype start = 0;
    while (stretch.size() - start > m_pieceLength) {
        const qsizetype end = paragraphEndFrom(stretch, start + m_pieceLength - 1);
        if (end >= stretch.size())
            break;
        pieces.append(stretch.mid(start, end - start));
        start = end;
    }
    pieces.append(start == 0 ? stretch : stretch.mid(start));
    return pieces;
}

void DocumentText::_restart(qsizetype fromPiece)
{
    m_starts.resize(m_pieces.size());
    qsizetype position =
        fromPiece > 0 ? m_starts[fromPiece - 1] + m_pieces[fromPiece - 1].size() : 0;
    for (qsizetype i = fromPiece; i < m_pieces.size(); ++i) {
        m_starts[i] = position;
        position += m_pieces[i].size();
    }
}

void DocumentText::replace(qsizetype from, qsizetype removed, QStringView added)
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    removed = std::clamp<qsizetype>(removed, 0, m_size - from);
    if (removed == 0 && added.isEmpty())
        return;
    m_size += added.size() - removed;
    if (m_pieces.isEmpty()) {
        m_pieces = _cut(added.toString());
        _restart(0);
        return;
    }
    qsizetype first = pieceAt(from);
    const qsizetype end = from + removed;
    qsizetype last = pieceAt(end);
    // An edit that ends where a piece starts leaves that piece alone.
    if (last > first && end == m_starts[last])
        --last;
    // A line feed typed at the start of a piece could pair with the CR that ends the one before.
    if (first > 0 && from == m_starts[first] && m_pieces[first - 1].endsWith(u'\r'))
        --first;
    const QStringView before = QStringView(m_pieces[first]).first(from - m_starts[first]);
    const QStringView after = QStringView(m_pieces[last]).sliced(end - m_starts[last]);
    QString stretch;
    stretch.reserve(before.size() + added.size() + after.size());
    stretch.append(before).append(added).append(after);
    // The stretch ends with a paragraph, and not with the CR of a CR LF, or it takes the next
    // piece in; so does a stretch that edits left short, so that pieces do not dwindle.
    while (last + 1 < m_pieces.size()) {
        const QString& next = m_pieces[last + 1];
        const bool whole =
            endsParagraph(stretch) && !(stretch.endsWith(u'\r') && next.startsWith(u'\n'));
        if (whole && stretch.size() >= m_pieceLength / 4)
            break;
        stretch += next;
        ++last;
    }
    m_pieces.remove(first, last - first + 1);
    if (!stretch.isEmpty()) {
        const QList<QString> pieces = _cut(stretch);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            m_pieces.insert(first + i, pieces[i]);
    }
    _restart(first);
}

Paragraph::Bounds DocumentText::paragraphAt(qsizetype position) const
{
    if (m_pieces.isEmpty())
        return {};
    const qsizetype index = pieceAt(position);
    const qsizetype start = m_starts[index];
    Paragraph::Bounds bounds = Paragraph::paragraphBoundsAt(m_pieces[index], position - start);
    bounds.start += start;
    bounds.contentsEnd += start;
    bounds.end += start;
    return bounds;
}

QStringView DocumentText::view(qsizetype start, qsizetype end) const
{
    if (m_pieces.isEmpty())
        return {};
    const qsizetype index = pieceAt(start);
    return QStringView(m_pieces[index]).sliced(start - m_starts[index], end - start);
}

qsizetype DocumentText::commonPrefixLength(const DocumentText& a, const DocumentText& b)
{
    qsizetype same = 0;
    qsizetype pieceA = 0;
    qsizetype pieceB = 0;
    qsizetype inA = 0;
    qsizetype inB = 0;
    while (pieceA < a.pieceCount() && pieceB < b.pieceCount()) {
        const QString& left = a.piece(pieceA);
        const QString& right = b.piece(pieceB);
        // A piece the two share holds the same units in both.
        if (inA == 0 && inB == 0 && left.constData() == right.constData() &&
            left.size() == right.size()) {
            same += left.size();
            ++pieceA;
            ++pieceB;
            continue;
        }
        const QStringView restA = QStringView(left).sliced(inA);
        const QStringView restB = QStringView(right).sliced(inB);
        const qsizetype shared = sharedPrefix(restA, restB);
        same += shared;
        if (shared < std::min(restA.size(), restB.size()))
            return same;
        inA += shared;
        inB += shared;
        if (inA == left.size()) {
            ++pieceA;
            inA = 0;
        }
        if (inB == right.size()) {
            ++pieceB;
            inB = 0;
        }
    }
    return same;
}
