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
    const TextCalculator calculator(m_locale);
    const QString totalKey = KaloEngineOperation::totalKey();
    VariableStack stack;
    Decimal total = Decimal::zero();

    QList<KaloEngineOperationLineResult> batch;
    QElapsedTimer batchAge;
    // Rows follow paragraphs and row texts follow lines; every paragraph terminator also ends
    // a line, so there are never more rows than lines. Both are walked as the run goes, so the
    // first row does not wait for the whole text to be cut up.
    qsizetype paragraphPosition = 0;
    qsizetype linePosition = 0;
    for (std::int32_t row = 0; paragraphPosition < m_text.size(); ++row) {
        if (isCancelled())
            return;
        paragraphPosition = Paragraph::paragraphBoundsAt(m_text, paragraphPosition).end;
        const QStringView line = LineSplit::nextLine(m_text, linePosition);
        if (line.isEmpty())
            total = Decimal::zero();
        stack.insert(totalKey, total);
        const std::optional<Decimal> value =
            calculator.calculateResultInText(WhiteSpace::trimmed(line), stack);
        if (value)
            total = total.decimalNumberByAdding(*value);

        if (batch.isEmpty())
            batchAge.start();
        batch.append({m_modId, row, value});
        // The first row leaves at once: it is what the user waits for.
        if (row == 0 || batchAge.nsecsElapsed() >= kBatchWindowNs)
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
