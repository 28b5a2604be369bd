// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>

// The rows of a document whose delivered results read the clock, each with the instant until
// which its result holds (EvaluationClock::rowValidUntil). The line engine evaluates again
// from the first of them when the earliest instant passes. Few rows ever read the clock, so a
// document without any keeps an empty map and pays nothing.
class ClockDependentRows
{
public:
    // A row's result was delivered; `validUntil` is EvaluationClock::kForever when it read
    // nothing. Rows are recorded after forgetFrom() dropped them, so nothing is to erase.
    void record(std::int32_t row, std::int64_t validUntil);
    // The rows from `row` on will be delivered again, or not at all.
    void forgetFrom(std::int32_t row);

    bool isEmpty() const { return m_validUntil.empty(); }
    // The first row that read the clock. Not for an empty set.
    std::int32_t firstRow() const { return m_validUntil.begin()->first; }
    // The earliest instant a recorded result stops holding. Not for an empty set.
    std::int64_t validUntil() const;

private:
    std::map<std::int32_t, std::int64_t> m_validUntil;
};
