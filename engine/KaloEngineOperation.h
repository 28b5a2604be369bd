// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentText.h"
#include "EvaluationCheckpoints.h"
#include "EvaluationClock.h"
#include "ExchangeRates.h"
#include "Value.h"

#include <QList>
#include <QLocale>
#include <QRunnable>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class KaloEngine;

// One row's result, made on the worker thread and not changed after it is handed over.
struct KaloEngineOperationLineResult {
    std::uint32_t modId = 0;
    std::int32_t row = 0;
    // No result, perhaps with the reason, for a row without one.
    Value value;
    // Until when the value holds, in milliseconds since 1970 on the engine's clock:
    // EvaluationClock::kForever unless the row read today or now.
    std::int64_t validUntil = EvaluationClock::kForever;
};

// One run over the document, from a checkpoint to the last paragraph row, with one variable
// stack and a running total that an empty line resets and that lines read as "total". Rows
// from firstDeliveredRow on are handed over; rows above it are only evaluated for the state
// they leave. Checkpoints are handed over as the run passes them.
class KaloEngineOperation : public QRunnable
{
public:
    // Results are handed to `delegate` on its own thread, in batches; the engine cancels and
    // waits for its runs before it goes, and results still queued then are dropped.
    // The text's pieces are shared with the engine's copy, not copied.
    KaloEngineOperation(std::uint32_t modId, const DocumentText& text, const QLocale& locale,
                        KaloEngine* delegate);

    void run() override;
    // The body of the run; results go to the delegate in row order, in batches.
    void main();

    bool isCancelled() const { return m_cancelled->load(std::memory_order_relaxed); }
    // Shared with the engine, which may cancel the run after the pool took it over.
    std::shared_ptr<std::atomic<bool>> cancellationFlag() const { return m_cancelled; }

    std::uint32_t modId() const { return m_modId; }
    const DocumentText& text() const { return m_text; }
    KaloEngine* delegate() const { return m_delegate; }

    // The state the run starts from; the top of the document unless set. Taken over by main().
    const EvaluationCheckpoint& start() const { return m_start; }
    void setStart(const EvaluationCheckpoint& start) { m_start = start; }
    std::int32_t firstDeliveredRow() const { return m_firstDeliveredRow; }
    void setFirstDeliveredRow(std::int32_t row) { m_firstDeliveredRow = row; }
    // The key under which lines find the running total; totalKey() unless set.
    const QString& totalKeyOfRun() const { return m_totalKey; }
    void setTotalKeyOfRun(const QString& key) { m_totalKey = key; }
    // The rates the run converts money with; see RowEvaluator.
    const std::shared_ptr<const ExchangeRates>& exchangeRates() const { return m_exchangeRates; }
    void setExchangeRates(std::shared_ptr<const ExchangeRates> rates)
    {
        m_exchangeRates = std::move(rates);
    }

    // The key under which lines find the running total, in the user's language.
    static QString totalKey();

private:
    void _handOver(QList<KaloEngineOperationLineResult>& batch);
    void _handOverCheckpoint(const EvaluationCheckpoint& checkpoint);

    std::uint32_t m_modId;
    DocumentText m_text;
    QLocale m_locale;
    KaloEngine* m_delegate;
    EvaluationCheckpoint m_start;
    std::int32_t m_firstDeliveredRow = 0;
    QString m_totalKey = totalKey();
    std::shared_ptr<const ExchangeRates> m_exchangeRates;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};
