#include "KaloEngineOperation.h"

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

namespace {

// A batch leaves this soon after its first row, so early rows are never held back behind
// late ones, while a long document does not post one event per line.
constexpr qint64 kBatchWindowNs = 500'000;

} // namespace

KaloEngineOperation::KaloEngineOperation(std::uint32_t modId, const QString& text,
                                         const QLocale& locale,
                                         KaloEngineOperationDelegate* delegate, QObject* receiver)
    : m_modId(modId), m_text(text), m_locale(locale), m_delegate(delegate), m_receiver(receiver)
{
}

QString KaloEngineOperation::totalKey()
{
    return QCoreApplication::translate("KaloEngine", "total");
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
    const QList<QStringView> lines = LineSplit::componentsSeparatedByLineSeparators(m_text);
    // Rows follow paragraphs and row texts follow lines; every paragraph terminator also ends
    // a line, so there are never more rows than lines.
    const qsizetype rows = qsizetype(Paragraph::paragraphCount(m_text));
    const TextCalculator calculator(m_locale);
    const QString totalKey = KaloEngineOperation::totalKey();
    VariableStack stack;
    Decimal total = Decimal::zero();

    QList<KaloEngineOperationLineResult> batch;
    QElapsedTimer batchAge;
    for (qsizetype row = 0; row < rows; ++row) {
        if (isCancelled())
            return;
        const QStringView line = lines[row];
        if (line.isEmpty())
            total = Decimal::zero();
        stack.insert(totalKey, total);
        const std::optional<Decimal> value =
            calculator.calculateResultInText(WhiteSpace::trimmed(line), stack);
        if (value)
            total = total.decimalNumberByAdding(*value);

        if (batch.isEmpty())
            batchAge.start();
        batch.append({m_modId, std::int32_t(row), QString(), value});
        // The first row leaves at once: it is what the user waits for.
        if (row == 0 || batchAge.nsecsElapsed() >= kBatchWindowNs)
            _handOver(batch);
    }
    if (!batch.isEmpty())
        _handOver(batch);
}

void KaloEngineOperation::_handOver(QList<KaloEngineOperationLineResult>& batch)
{
    KaloEngineOperationDelegate* delegate = m_delegate;
    QMetaObject::invokeMethod(
        m_receiver,
        [delegate, rows = std::move(batch)]() {
            for (const KaloEngineOperationLineResult& result : rows)
                delegate->kaloEngineOperationLineCalculated(result);
        },
        Qt::QueuedConnection);
    batch = {};
}
