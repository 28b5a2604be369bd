// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowEvaluator.h"

#include "ArithmeticEvaluator.h"
#include "Paragraph.h"
#include "WhiteSpace.h"

RowEvaluator::RowEvaluator(DocumentText text, const QLocale& locale, const QString& totalKey,
                           EvaluationCheckpoint start)
    : m_text(std::move(text)), m_totalKey(totalKey), m_calculator(locale), m_state(std::move(start))
{
}

void RowEvaluator::setCancellationFlag(const std::atomic<bool>* cancelled)
{
    m_calculator.setCancellationFlag(cancelled);
}

Value RowEvaluator::next()
{
    const Paragraph::Bounds paragraph = m_text.paragraphAt(m_state.paragraphPosition);
    m_rowText = m_text.view(paragraph.start, paragraph.contentsEnd);
    m_state.paragraphPosition = paragraph.end;
    ++m_state.row;
    if (m_rowText.isEmpty())
        m_state.total = Value::number(Decimal::zero());
    // Found once and set in place: every line stores the total.
    const auto stored = m_state.variables.find(m_totalKey);
    if (stored != m_state.variables.end())
        *stored = m_state.total;
    else
        m_state.variables.insert(m_totalKey, m_state.total);
    m_clock.beginRow();
    Value value =
        m_calculator.calculateResultInText(WhiteSpace::trimmed(m_rowText), m_state.variables);
    if (value)
        m_state.total = ArithmeticEvaluator::accumulate(m_state.total, value);
    return value;
}
