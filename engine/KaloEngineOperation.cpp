// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloEngineOperation.h"

#include "KaloEngine.h"
#include "RowEvaluator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#ifdef Q_OS_LINUX
#include <pthread.h>
#endif

namespace
{

// A batch leaves this soon after its first row, so early rows are never held back behind
// late ones, while a long document does not post one event per line.
constexpr qint64 kBatchWindowNs = 500'000;

} // namespace

KaloEngineOperation::KaloEngineOperation(std::uint32_t modId, const DocumentText& text,
                                         const QLocale& locale, KaloEngine* delegate)
    : m_modId(modId), m_text(text), m_locale(locale), m_delegate(delegate)
{
}

QString KaloEngineOperation::totalKey()
{
    // Lower-cased because names are looked up lower-cased: a translation such as "Summe"
    // could never be found as it stands.
    return QCoreApplication::translate("KaloEngine", "total").toLower();
}

void KaloEngineOperation::run()
{
#ifdef Q_OS_LINUX
    pthread_setname_np(pthread_self(), "Engine");
#endif
    main();
}

void KaloEngineOperation::main()
{
    std::int32_t lastCheckpointRow = m_start.row;
    qsizetype lastCheckpointPosition = m_start.paragraphPosition;
    // The engine's checkpoint shares its variables until the first assignment copies them, once.
    RowEvaluator rows(m_text, m_locale, m_totalKey, std::move(m_start));
    rows.setCancellationFlag(m_cancelled.get());
    rows.setExchangeRates(m_exchangeRates);

    QList<KaloEngineOperationLineResult> batch;
    QElapsedTimer batchAge;
    while (!rows.atEnd()) {
        if (isCancelled())
            return;
        const std::int32_t row = rows.state().row;
        if (EvaluationCheckpoints::isDue(lastCheckpointRow, lastCheckpointPosition, rows.state())) {
            lastCheckpointRow = row;
            lastCheckpointPosition = rows.state().paragraphPosition;
            _handOverCheckpoint(rows.state());
        }
        Value value = rows.next();
        // A line cut short by the cancellation has no true value.
        if (isCancelled())
            return;
        if (row < m_firstDeliveredRow)
            continue;
        if (batch.isEmpty())
            batchAge.start();
        batch.append({m_modId, row, std::move(value), rows.rowValidUntil()});
        // The first row leaves at once: it is what the user waits for.
        if (row == m_firstDeliveredRow || batchAge.nsecsElapsed() >= kBatchWindowNs)
            _handOver(batch);
    }
    if (!batch.isEmpty())
        _handOver(batch);
}

void KaloEngineOperation::_handOver(QList<KaloEngineOperationLineResult>& batch)
{
    KaloEngine* delegate = m_delegate;
    QMetaObject::invokeMethod(
        delegate,
        [delegate, rows = std::move(batch)] { delegate->kaloEngineOperationLineCalculated(rows); },
        Qt::QueuedConnection);
    batch = {};
}

void KaloEngineOperation::_handOverCheckpoint(const EvaluationCheckpoint& checkpoint)
{
    KaloEngine* delegate = m_delegate;
    QMetaObject::invokeMethod(
        delegate,
        [delegate, modId = m_modId, checkpoint] {
            delegate->kaloEngineOperationCheckpointReached(modId, checkpoint);
        },
        Qt::QueuedConnection);
}
