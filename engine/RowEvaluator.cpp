// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowEvaluator.h"

#include "Paragraph.h"
#include "WhiteSpace.h"

RowEvaluator::RowEvaluator(const DocumentText& text, const QLocale& locale, const QString& totalKey,
                           EvaluationCheckpoint start)
    : m_text(text), m_totalKey(totalKey), m_calculator(locale), m_state(std::move(start))
{
}

void RowEvaluator::setCancellationFlag(const std::atomic<bool>* cancelled)
{
    m_calculator.setCancellationFlag(cancelled);
}

std::optional<Decimal> RowEvaluator::next()
{
    const Paragraph::Bounds paragraph = m_text.paragraphAt(m_state.paragraphPosition);
    m_rowText = m_text.view(paragraph.start, paragraph.contentsEnd);
    m_state.paragraphPosition = paragraph.end;
    ++m_state.row;
    if (m_rowText.isEmpty())
        m_state.total = Decimal::zero();
    m_state.variables.insert(m_totalKey, m_state.total);
    std::optional<Decimal> value =
        m_calculator.calculateResultInText(WhiteSpace::trimmed(m_rowText), m_state.variables);
    if (value)
        m_state.total = m_state.total.decimalNumberByAdding(*value);
    return value;
}
