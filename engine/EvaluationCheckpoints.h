// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentText.h"
#include "Value.h"
#include "VariableStack.h"

#include <cstdint>
#include <vector>

// Where a run can take up a document without evaluating the rows above: the variables and the
// running total before `row`, and where that row's paragraph begins.
struct EvaluationCheckpoint {
    std::int32_t row = 0;
    qsizetype paragraphPosition = 0;
    Value total = Value::number(Decimal::zero());
    VariableStack variables;
};

// The checkpoints of one text, in increasing row order, so that after an edit a run starts
// near the first changed line instead of at the top. They are few: one after a stretch of rows
// or of text that grows with the number of variables, which keeps their copies of the variables
// to a few bytes per row and per character whatever the document holds.
class EvaluationCheckpoints
{
public:
    // Whether a run at `now` that last left a checkpoint at `lastRow`, where the paragraph
    // began at `lastPosition`, leaves another: after many rows, or after much text, so that a
    // run after an edit never repeats many rows nor a long line it could have skipped.
    static bool isDue(std::int32_t lastRow, qsizetype lastPosition,
                      const EvaluationCheckpoint& now);

    // The text `oldText` changes after its first `same` units (DocumentText::commonPrefixLength
    // with the new one): drops the checkpoints that the change makes wrong. Returns how many of
    // the first `rows` rows keep their paragraph's text and everything above it, and so their
    // results.
    std::int32_t keepUnchanged(const DocumentText& oldText, qsizetype same, std::int32_t rows);

    // The latest checkpoint at or before `row`, or the top of the document. Later ones go: the
    // run from there makes them again.
    EvaluationCheckpoint resumeAt(std::int32_t row);

    // A checkpoint of the current text; one at or before the last is already known and is
    // ignored.
    void append(const EvaluationCheckpoint& checkpoint);

    void clear() { m_checkpoints.clear(); }
    qsizetype count() const { return qsizetype(m_checkpoints.size()); }

private:
    std::vector<EvaluationCheckpoint> m_checkpoints;
};
