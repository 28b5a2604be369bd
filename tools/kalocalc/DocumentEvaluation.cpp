#include "DocumentEvaluation.h"

#include "KaloEngine.h"
#include "Paragraph.h"

#include <QEventLoop>

namespace {

class RowCollector : public KaloEngineDelegate
{
public:
    RowCollector(qsizetype rows, QEventLoop* loop) : m_loop(loop) { m_results.resize(rows); }

    void kaloEngineResultsCalculatedForRow(std::int32_t row, const QString&,
                                           const std::optional<Decimal>& value) override
    {
        m_results[row] = value;
        if (row + 1 == m_results.size())
            m_loop->quit();
    }

    QList<std::optional<Decimal>> takeResults() { return std::move(m_results); }

private:
    QList<std::optional<Decimal>> m_results;
    QEventLoop* m_loop;
};

} // namespace

QList<std::optional<Decimal>> DocumentEvaluation::resultsOfText(const QString& text,
                                                                const QLocale& locale)
{
    const qsizetype rows = qsizetype(Paragraph::paragraphCount(text));
    if (rows == 0)
        return {};
    QEventLoop loop;
    RowCollector collector(rows, &loop);
    KaloEngine engine;
    engine.setLocale(locale);
    engine.setDelegate(&collector);
    engine.calculate(text);
    loop.exec();
    return collector.takeResults();
}
