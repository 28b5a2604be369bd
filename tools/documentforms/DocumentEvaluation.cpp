// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentEvaluation.h"

#include "KaloEngine.h"
#include "Paragraph.h"

#include <QEventLoop>

void DocumentEvaluation::evaluate(const QString& text, const QLocale& locale,
                                  const RowHandler& onRow)
{
    const auto rows = std::int32_t(Paragraph::paragraphCount(text));
    if (rows == 0)
        return;
    QEventLoop loop;
    KaloEngine engine;
    engine.setLocale(locale);
    QObject::connect(&engine, &KaloEngine::resultsCalculated, &loop,
                     [&](const QList<KaloEngineOperationLineResult>& batch) {
                         for (const KaloEngineOperationLineResult& result : batch) {
                             onRow(result.row, result.value);
                             if (result.row + 1 == rows)
                                 loop.quit();
                         }
                     });
    engine.calculate(text);
    // Called from an application, it keeps the user's input for later: nothing typed meanwhile
    // may start another evaluation inside this one.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
