// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentEvaluation.h"

#include "KaloEngineOperation.h"
#include "RowEvaluator.h"

void DocumentEvaluation::evaluate(const QString& text, const QLocale& locale,
                                  const RowHandler& onRow,
                                  const std::shared_ptr<const ExchangeRates>& rates)
{
    EvaluationCheckpoint top;
    evaluate(text, locale, top, onRow, rates);
}

void DocumentEvaluation::evaluate(const QString& text, const QLocale& locale,
                                  EvaluationCheckpoint& state, const RowHandler& onRow,
                                  const std::shared_ptr<const ExchangeRates>& rates)
{
    // On the calling thread: a worker and the hand-overs to it cost a short document more than
    // its evaluation, and printing keeps up with the rows anyway.
    // The variables go into the walk and come back out of it whole: a copy of them for every
    // piece of a long input would make its time grow with the square of their number.
    state.paragraphPosition = 0;
    RowEvaluator rows(text, locale, KaloEngineOperation::totalKey(), std::move(state));
    rows.setExchangeRates(rates);
    while (!rows.atEnd()) {
        const std::int32_t row = rows.state().row;
        const Value value = rows.next();
        onRow(row, rows.rowText(), value);
    }
    state = rows.takeState();
}
