// SPDX-License-Identifier: GPL-3.0-or-later
#include "EvaluationCheckpoints.h"

#include "Paragraph.h"

#include <algorithm>

namespace
{

// Whether a paragraph that begins at `position` of the old text begins there in a new text
// that agrees with it on its first `same` units: its terminator lies in that part and can not
// grow, as a CR can into CR LF.
bool startsAlike(const DocumentText& oldText, qsizetype same, qsizetype position)
{
    if (position < same)
        return true;
    if (position > same || position == 0)
        return false;
    const char16_t terminator = oldText.at(position - 1).unicode();
    return Paragraph::isParagraphTerminator(terminator) && terminator != u'\r';
}

} // namespace

bool EvaluationCheckpoints::isDue(std::int32_t lastRow, qsizetype lastPosition,
                                  const EvaluationCheckpoint& now)
{
    constexpr qsizetype kMinimumRows = 256;
    constexpr qsizetype kRowsPerVariable = 16;
    constexpr qsizetype kMinimumText = 1 << 16;
    constexpr qsizetype kTextPerVariable = 256;
    const qsizetype variables = now.variables.size();
    return now.row - lastRow >= std::max(kMinimumRows, variables * kRowsPerVariable) ||
           now.paragraphPosition - lastPosition >=
               std::max(kMinimumText, variables * kTextPerVariable);
}

std::int32_t EvaluationCheckpoints::keepUnchanged(const DocumentText& oldText, qsizetype same,
                                                  std::int32_t rows)
{
    // Positions rise with the rows, so the ones that still hold are the first ones.
    while (!m_checkpoints.empty()) {
        const EvaluationCheckpoint& last = m_checkpoints.back();
        if (startsAlike(oldText, same, last.paragraphPosition))
            break;
        m_checkpoints.pop_back();
    }
    // A row keeps its result when its paragraph and every one above keep their text: when the
    // paragraph after it begins alike.
    std::int32_t row = 0;
    qsizetype position = 0;
    if (!m_checkpoints.empty()) {
        row = m_checkpoints.back().row;
        position = m_checkpoints.back().paragraphPosition;
    }
    while (row < rows && position < oldText.size()) {
        position = oldText.paragraphAt(position).end;
        if (!startsAlike(oldText, same, position))
            break;
        ++row;
    }
    return std::min(row, rows);
}

EvaluationCheckpoint EvaluationCheckpoints::resumeAt(std::int32_t row)
{
    while (!m_checkpoints.empty() && m_checkpoints.back().row > row)
        m_checkpoints.pop_back();
    if (m_checkpoints.empty())
        return {};
    return m_checkpoints.back();
}

void EvaluationCheckpoints::append(const EvaluationCheckpoint& checkpoint)
{
    if (m_checkpoints.empty() || checkpoint.row > m_checkpoints.back().row)
        m_checkpoints.push_back(checkpoint);
}
