// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClockDependentRows.h"

#include "EvaluationClock.h"

#include <algorithm>

void ClockDependentRows::record(std::int32_t row, std::int64_t validUntil)
{
    if (validUntil != EvaluationClock::kForever)
        m_validUntil[row] = validUntil;
}

void ClockDependentRows::forgetFrom(std::int32_t row)
{
    m_validUntil.erase(m_validUntil.lower_bound(row), m_validUntil.end());
}

std::int64_t ClockDependentRows::validUntil() const
{
    std::int64_t earliest = EvaluationClock::kForever;
    for (const auto& [row, until] : m_validUntil)
        earliest = std::min(earliest, until);
    return earliest;
}
