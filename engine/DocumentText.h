// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Paragraph.h"

#include <QList>
#include <QString>
#include <QStringView>

// A document's text in pieces of whole paragraphs that copies share, so that an editor can hand
// the text to a run on another thread at every keystroke and go on editing it: an edit copies
// the piece it touches, not the text, and two versions of a text tell where they differ without
// reading the pieces they share. Every piece but the last ends with a paragraph terminator, so
// no paragraph spans two pieces.
class DocumentText
{
public:
    // An edit makes pieces of about this many UTF-16 units, or one paragraph if longer.
    static constexpr qsizetype defaultPieceLength = 16'384;

    DocumentText() = default;
    // The text as one piece, shared with the string: the first edit cuts it up, into pieces of
    // about `pieceLength` (tests take short ones).
    explicit DocumentText(const QString& text, qsizetype pieceLength = defaultPieceLength);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The whole text in one string: a copy of every piece but when there is one.
    QString toString() const;
    QChar at(qsizetype position) const;

    // Replaces `removed` units from `from` by `added`.
    void replace(qsizetype from, qsizetype removed, QStringView added);

    // The paragraph that holds `position`, in positions of the whole text.
    Paragraph::Bounds paragraphAt(qsizetype position) const;
    // The units from `start` to `end`, which lie in one paragraph.
    QStringView view(qsizetype start, qsizetype end) const;

    qsizetype pieceCount() const { return m_pieces.size(); }
    const QString& piece(qsizetype index) const { return m_pieces[index]; }
    qsizetype pieceStart(qsizetype index) const { return m_starts[index]; }
    // The piece that holds `position`; the last one for the end of the text.
    qsizetype pieceAt(qsizetype position) const;
    // How many of the pieces the other text holds too, shared rather than copied.
    qsizetype sharedPieceCount(const DocumentText& other) const;

    // How many units two texts share from their start. Pieces that both hold, as a text and
    // its edited copy do, are passed over unread.
    static qsizetype commonPrefixLength(const DocumentText& a, const DocumentText& b);

private:
    // Cuts a stretch that ends with a paragraph terminator (or ends the text) into pieces.
    QList<QString> _cut(const QString& stretch) const;
    void _restart(qsizetype fromPiece);

    QList<QString> m_pieces;
    // Where each piece starts in the text.
    QList<qsizetype> m_starts;
    qsizetype m_size = 0;
    qsizetype m_pieceLength = defaultPieceLength;
};
