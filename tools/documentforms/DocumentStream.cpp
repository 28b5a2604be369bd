// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentStream.h"

#include <QStringDecoder>

#include <utility>

DocumentStream::DocumentStream(const QLocale& locale, DocumentEvaluation::RowHandler onRow)
    : m_locale(locale), m_onRow(std::move(onRow))
{
}

void DocumentStream::append(QByteArrayView bytes)
{
    // Only the new bytes are searched, so that a long line coming in pieces costs its length
    // once, not once per piece.
    const qsizetype lineFeed = bytes.lastIndexOf('\n');
    if (lineFeed < 0) {
        m_pending.append(bytes);
        return;
    }
    // A line feed ends a paragraph, alone or after a CR, and is no byte of any longer UTF-8
    // sequence, so the text up to it decodes and evaluates as it would within the whole.
    QString text;
    if (m_pending.isEmpty()) {
        text = _decoded(bytes.first(lineFeed + 1));
    } else {
        m_pending.append(bytes.first(lineFeed + 1));
        text = _decoded(std::exchange(m_pending, QByteArray()));
    }
    m_pending.append(bytes.sliced(lineFeed + 1));
    _evaluate(text);
}

void DocumentStream::finish()
{
    if (!m_pending.isEmpty())
        _evaluate(_decoded(std::exchange(m_pending, QByteArray())));
}

QString DocumentStream::_decoded(QByteArrayView bytes)
{
    // A byte order mark is dropped at the start of the document only, as when the whole is read
    // at once; a later one is a character of its line.
    QStringDecoder decoder(QStringConverter::Utf8,
                           m_decodedAny ? QStringConverter::Flag::Stateless |
                                              QStringConverter::Flag::ConvertInitialBom
                                        : QStringConverter::Flag::Stateless);
    m_decodedAny = true;
    return decoder.decode(bytes);
}

void DocumentStream::_evaluate(const QString& text)
{
    DocumentEvaluation::evaluate(text, m_locale, m_state, m_onRow, m_exchangeRates);
}
