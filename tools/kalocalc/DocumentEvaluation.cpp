// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentEvaluation.h"

#include "KaloEngine.h"
#include "Paragraph.h"

#include <QEventLoop>

namespace
{

class RowForwarder : public KaloEngineDelegate
{
public:
    RowForwarder(std::int32_t rows, const DocumentEvaluation::RowHandler& onRow, QEventLoop* loop)
        : m_rows(rows), m_onRow(onRow), m_loop(loop)
    {
    }

    void kaloEngineResultsCalculatedForRow(std::int32_t row, const QString&,
                                           const std::optional<Decimal>& value) override
    {
        m_onRow(row, value);
        if (row + 1 == m_rows)
            m_loop->quit();
    }

private:
    std::int32_t m_rows;
    const DocumentEvaluation::RowHandler& m_onRow;
    QEventLoop* m_loop;
};

} // namespace

void DocumentEvaluation::evaluate(const QString& text, const QLocale& locale,
                                  const RowHandler& onRow)
{
    const auto rows = std::int32_t(Paragraph::paragraphCount(text));
    if (rows == 0)
        return;
    QEventLoop loop;
    RowForwarder forwarder(rows, onRow, &loop);
    KaloEngine engine;
    engine.setLocale(locale);
    engine.setDelegate(&forwarder);
    engine.calculate(text);
    loop.exec();
}
