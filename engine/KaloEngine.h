// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ClockDependentRows.h"
#include "DocumentText.h"
#include "EvaluationCheckpoints.h"
#include "ExchangeRates.h"
#include "KaloEngineOperation.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>

class ClockWatch;

// Evaluates the document in the background on every change and hands the rows' results to the
// main thread. Only results of the latest text are handed on, and only from the first row
// whose result can differ from what the listener holds: a run takes up the variables and the
// running total of the unchanged lines above from a checkpoint of an earlier run.
//
// Rows whose lines read today or now are evaluated again, from the first of them down, when
// what they read stops holding (midnight, the next minute), when the system's clock is set, and
// when clockMayHaveChanged() says so; a document that reads nothing of the clock never wakes.
class KaloEngine : public QObject
{
    Q_OBJECT
public:
    explicit KaloEngine(QObject* parent = nullptr);
    // Cancels the runs in flight and waits for them, so none can deliver to a dead engine.
    ~KaloEngine() override;

    // Main thread only. Starts a run unless the text equals the last one and the listener
    // holds every row's result. The run shares the text's pieces: an editor that keeps its text
    // as a DocumentText hands it over at every keystroke without copying it, and the pieces
    // before its edit are passed over without being compared.
    void calculate(const DocumentText& text);
    void calculate(const QString& text) { calculate(DocumentText(text)); }
    // Main thread only. The listener dropped its results from `row` on, as a result column does
    // for rows past the end of a shorter document: the next calculate() delivers them again,
    // even for the same text.
    void forgetResultsFrom(std::int32_t row);

    // Main thread only: a batch of one run's rows arrives; rows of a superseded run are
    // dropped, the others go on through resultsCalculated.
    void kaloEngineOperationLineCalculated(const QList<KaloEngineOperationLineResult>& rows);
    // Main thread only: a run passed a checkpoint; kept when the run is the latest.
    void kaloEngineOperationCheckpointReached(std::uint32_t modId,
                                              const EvaluationCheckpoint& checkpoint);

    // Main thread only. The clock may have moved in a way no deadline foresaw, as when the
    // computer wakes from sleep: the rows that read it are evaluated again. Nothing happens
    // where none did.
    void clockMayHaveChanged();
    // The rows of the current text whose delivered results read the clock.
    const ClockDependentRows& clockDependentRows() const { return m_clockRows; }
    // What wakes the engine when those results stop holding; none before a row read the clock.
    const ClockWatch* clockWatch() const { return m_clockWatch.get(); }

    const DocumentText& currentText() const { return m_currentText; }
    std::uint32_t modId() const { return m_modId; }
    QThreadPool* operationQueue() { return &m_operationQueue; }
    // How many rows from the top the listener holds for the current text.
    std::int32_t deliveredRows() const { return m_deliveredRows; }
    const EvaluationCheckpoints& checkpoints() const { return m_checkpoints; }

    // Numbers are read in this locale; the user's current locale unless set. Another locale
    // makes the next calculate() evaluate every row again.
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);
    // The rates money is converted with besides the document's own; none, the default: the
    // euro's fixed rates alone. Other rates make the next calculate() evaluate every row again.
    const std::shared_ptr<const ExchangeRates>& exchangeRates() const { return m_exchangeRates; }
    void setExchangeRates(std::shared_ptr<const ExchangeRates> rates);

signals:
    // Rows of the latest text, a batch at a time, in increasing row order, none beyond the
    // text's last paragraph. A run's rows start at the first row whose result the listener does
    // not hold yet; rows above keep what was delivered. A row without a value has no result.
    void resultsCalculated(const QList<KaloEngineOperationLineResult>& rows);

private:
    void _cancelAllOperations();
    void _forgetAllResults();
    void _watchClock();

    DocumentText m_currentText;
    bool m_hasText = false;
    std::uint32_t m_modId = 0;
    QLocale m_locale = QLocale::system();
    QString m_totalKey;
    std::shared_ptr<const ExchangeRates> m_exchangeRates;
    // Rows [0, m_deliveredRows) of the current text reached the listener and still hold.
    std::int32_t m_deliveredRows = 0;
    // Rows the listener held were lost: the same text must run again.
    bool m_resultsMissing = false;
    EvaluationCheckpoints m_checkpoints;
    ClockDependentRows m_clockRows;
    std::unique_ptr<ClockWatch> m_clockWatch;
    QThreadPool m_operationQueue;
    QList<std::shared_ptr<std::atomic<bool>>> m_runFlags;
};
