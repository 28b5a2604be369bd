// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EvaluationCheckpoints.h"
#include "ExchangeRates.h"
#include "Value.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Evaluates a whole document as the editor's engine does and hands over every row as soon as it
// is known, so a long document is printed as it goes.
class DocumentEvaluation
{
public:
    // `text` is the row's paragraph without its terminator, a view into the document.
    using RowHandler = std::function<void(std::int32_t row, QStringView text, const Value& value)>;

    // Returns once the last row was handed over; rows come in order, one per paragraph. Money
    // is converted with `rates` besides the document's own (see RowEvaluator).
    static void evaluate(const QString& text, const QLocale& locale, const RowHandler& onRow,
                         const std::shared_ptr<const ExchangeRates>& rates = {});
    // The same for a part of a document that ends with a paragraph, taking up where the rows
    // before it left `state`: their variables, running total and count. Leaves it as the rows
    // of `text` leave it.
    static void evaluate(const QString& text, const QLocale& locale, EvaluationCheckpoint& state,
                         const RowHandler& onRow,
                         const std::shared_ptr<const ExchangeRates>& rates = {});
};
