// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DateProblem.h"

#include <QtGlobal>

// What a reader took at a position of a line: the value, how many characters it took, or the
// problem with what it took there (a date shaped like one that does not exist, "2027-02-30").
// A reader gives none where nothing of its kind begins.
template<typename T> struct CalendarRead {
    T value{};
    qsizetype length = 0;
    DateProblem problem;

    bool hasValue() const { return problem.isNone(); }
};
