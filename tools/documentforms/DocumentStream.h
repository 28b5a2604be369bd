// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentEvaluation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

// A document evaluated while its UTF-8 bytes come in, with the rows and results that
// DocumentEvaluation gives for the whole text. Each run of complete lines is decoded and
// evaluated as soon as its last line feed arrives, so that a document of any size takes the
// memory of a piece of it and of its longest line, not of all of it.
class DocumentStream
{
public:
    DocumentStream(const QLocale& locale, DocumentEvaluation::RowHandler onRow);

    // The rates money is converted with besides the document's own; none unless set.
    void setExchangeRates(std::shared_ptr<const ExchangeRates> rates)
    {
        m_exchangeRates = std::move(rates);
    }

    // The next bytes of the document.
    void append(QByteArrayView bytes);
    // The end of the document: the rows after its last line feed.
    void finish();

private:
    QString _decoded(QByteArrayView bytes);
    // The bytes of the text are gone by now: a long line is held once while it is evaluated.
    void _evaluate(const QString& text);

    QLocale m_locale;
    DocumentEvaluation::RowHandler m_onRow;
    // The bytes after the last line feed so far.
    QByteArray m_pending;
    // The rows evaluated so far leave their variables, running total and row count here.
    EvaluationCheckpoint m_state;
    bool m_decodedAny = false;
    std::shared_ptr<const ExchangeRates> m_exchangeRates;
};
