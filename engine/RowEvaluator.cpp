// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowEvaluator.h"

#include "LineSplit.h"
#include "Paragraph.h"
#include "WhiteSpace.h"

RowEvaluator::RowEvaluator(const QString& text, const QLocale& locale, const QString& totalKey,
                           const EvaluationCheckpoint& start)
    : m_text(text), m_totalKey(totalKey), m_calculator(locale), m_state(start)
{
}

void RowEvaluator::setCancellationFlag(const std::atomic<bool>* cancelled)
{
    m_calculator.setCancellationFlag(cancelled);
}

std::optional<Decimal> RowEvaluator::next()
{
    const qsizetype paragraphStart = m_state.paragraphPosition;
    const bool inStep = paragraphStart == m_state.linePosition;
    const QStringView line = LineSplit::nextLine(m_text, m_state.linePosition);
    // Where row and line start together and the line ends its paragraph too, the paragraph is
    // the line, and the line is read once: nearly every line is such a line.
    const qsizetype contentsEnd = line.data() - m_text.constData() + line.size();
    if (inStep && (contentsEnd == m_text.size() ||
                   Paragraph::isParagraphTerminator(m_text[contentsEnd].unicode()))) {
        m_rowText = line;
        m_state.paragraphPosition = m_state.linePosition;
    } else {
        const Paragraph::Bounds paragraph = Paragraph::paragraphBoundsAt(m_text, paragraphStart);
        m_rowText =
            QStringView(m_text).sliced(paragraph.start, paragraph.contentsEnd - paragraph.start);
        m_state.paragraphPosition = paragraph.end;
    }
    ++m_state.row;
    if (line.isEmpty())
        m_state.total = Decimal::zero();
    m_state.variables.insert(m_totalKey, m_state.total);
    std::optional<Decimal> value =
        m_calculator.calculateResultInText(WhiteSpace::trimmed(line), m_state.variables);
    if (value)
        m_state.total = m_state.total.decimalNumberByAdding(*value);
    return value;
}
