// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentText.h"
#include "EvaluationCheckpoints.h"
#include "EvaluationClock.h"
#include "ExchangeRates.h"
#include "TextCalculator.h"
#include "Value.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

// Walks a document's rows in order, one call a row, with one variable stack and a running total
// that an empty line resets and that lines read under the total's key. A row is a paragraph
// and is evaluated with the paragraph's text: a line separator (U+2028) or NEL (U+0085) inside
// one is a character of it, as the editor shows such a paragraph as one line with one result.
// The paragraphs are walked as it goes, so the first row does not wait for the whole text to
// be cut up.
class RowEvaluator
{
public:
    // It starts at `start`: the top unless a checkpoint of the same text is given. The text's
    // pieces are shared, not copied; its variables are taken over.
    RowEvaluator(DocumentText text, const QLocale& locale, const QString& totalKey,
                 EvaluationCheckpoint start = {});
    // A text in one string, shared with it.
    RowEvaluator(const QString& text, const QLocale& locale, const QString& totalKey,
                 EvaluationCheckpoint start = {})
        : RowEvaluator(DocumentText(text), locale, totalKey, std::move(start))
    {
    }

    // A line being evaluated stops early once the flag is set; its value then means nothing.
    void setCancellationFlag(const std::atomic<bool>* cancelled);
    // The rates money is converted with besides the document's own; none: the euro's fixed
    // rates alone.
    void setExchangeRates(std::shared_ptr<const ExchangeRates> rates)
    {
        m_exchangeRates = std::move(rates);
    }
    const std::shared_ptr<const ExchangeRates>& exchangeRates() const { return m_exchangeRates; }

    bool atEnd() const { return m_state.paragraphPosition >= m_text.size(); }
    // What the rows above the next one leave behind: a checkpoint for a later walk.
    const EvaluationCheckpoint& state() const { return m_state; }
    // The same, handed over whole at the end of the walk, without a copy of the variables.
    EvaluationCheckpoint takeState() { return std::move(m_state); }

    // The next row's result, none when its line has no value. Not to be called at the end.
    Value next();
    // The paragraph of the row `next` took, without its terminator.
    QStringView rowText() const { return m_rowText; }
    // What the walk knows of the clock: one instant for every row, which the lines read today
    // and now from.
    EvaluationClock& clock() { return m_clock; }
    // Until when the value `next` gave holds: EvaluationClock::kForever unless its line read
    // the clock.
    std::int64_t rowValidUntil() const { return m_clock.rowValidUntil(); }

private:
    DocumentText m_text;
    QString m_totalKey;
    TextCalculator m_calculator;
    EvaluationClock m_clock;
    EvaluationCheckpoint m_state;
    QStringView m_rowText;
    std::shared_ptr<const ExchangeRates> m_exchangeRates;
};
