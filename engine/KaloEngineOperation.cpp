// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloEngineOperation.h"

#include "KaloEngine.h"
#include "LineSplit.h"
#include "Paragraph.h"
#include "TextCalculator.h"
#include "WhiteSpace.h"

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

KaloEngineOperation::KaloEngineOperation(std::uint32_t modId, const QString& text,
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
    TextCalculator calculator(m_locale);
    calculator.setCancellationFlag(m_cancelled.get());
    EvaluationCheckpoint state = m_start;
    std::int32_t nextCheckpointRow = state.row + EvaluationCheckpoints::spacing(state.variables);

    QList<KaloEngineOperationLineResult> batch;
    QElapsedTimer batchAge;
    // Rows follow paragraphs and row texts follow lines; every paragraph terminator also ends
    // a line, so there are never more rows than lines. Both are walked as the run goes, so the
    // first row does not wait for the whole text to be cut up.
    for (; state.paragraphPosition < m_text.size(); ++state.row) {
        if (isCancelled())
            return;
        if (state.row == nextCheckpointRow) {
            _handOverCheckpoint(state);
            nextCheckpointRow = state.row + EvaluationCheckpoints::spacing(state.variables);
        }
        state.paragraphPosition = Paragraph::paragraphBoundsAt(m_text, state.paragraphPosition).end;
        const QStringView line = LineSplit::nextLine(m_text, state.linePosition);
        if (line.isEmpty())
            state.total = Decimal::zero();
        state.variables.insert(m_totalKey, state.total);
        const std::optional<Decimal> value =
            calculator.calculateResultInText(WhiteSpace::trimmed(line), state.variables);
        // A line cut short by the cancellation has no true value.
        if (isCancelled())
            return;
        if (value)
            state.total = state.total.decimalNumberByAdding(*value);

        if (state.row < m_firstDeliveredRow)
            continue;
        if (batch.isEmpty())
            batchAge.start();
        batch.append({m_modId, state.row, value});
        // The first row leaves at once: it is what the user waits for.
        if (state.row == m_firstDeliveredRow || batchAge.nsecsElapsed() >= kBatchWindowNs)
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
