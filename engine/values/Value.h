// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "NoResult.h"

#include <cstdint>

// What a value is, beyond its magnitude.
enum class ValueKind : std::uint8_t {
    Number,
    Percentage, // 10% is the magnitude 10 of this kind
    Degrees,    // an angle written with °
};

// What the engine computes for an operand, a statement or a line: a magnitude with its kind,
// or the reason why there is none. Every stage hands on values, never bare numbers, so that a
// kind added here and in the arithmetic is carried through the variables, the running total
// and the result column unchanged.
class Value
{
public:
    // No result, with nothing to say.
    Value() = default;

    static Value number(const Decimal& magnitude) { return Value(magnitude, ValueKind::Number); }
    static Value percentage(const Decimal& magnitude)
    {
        return Value(magnitude, ValueKind::Percentage);
    }
    static Value degrees(const Decimal& magnitude) { return Value(magnitude, ValueKind::Degrees); }
    static Value ofKind(const Decimal& magnitude, ValueKind kind) { return Value(magnitude, kind); }
    static Value noResult(const NoResult& noResult)
    {
        Value value;
        value.m_noResult = noResult;
        return value;
    }
    static Value noResult(NoResultReason reason, const QString& detail = QString())
    {
        Value value;
        value.m_noResult = NoResult(reason, detail);
        return value;
    }
    // A magnitude that is not a number has a reason: it lies beyond the range.
    static Value checked(const Decimal& magnitude, ValueKind kind)
    {
        return magnitude.isNaN() ? noResult(NoResultReason::BeyondRange) : Value(magnitude, kind);
    }

    bool hasResult() const { return !m_magnitude.isNaN(); }
    explicit operator bool() const { return hasResult(); }
    ValueKind kind() const { return m_kind; }
    bool isNumber() const { return hasResult() && m_kind == ValueKind::Number; }
    bool isPercentage() const { return hasResult() && m_kind == ValueKind::Percentage; }
    bool isDegrees() const { return hasResult() && m_kind == ValueKind::Degrees; }
    // Not a number when there is no result.
    const Decimal& magnitude() const { return m_magnitude; }
    const NoResult& noResult() const { return m_noResult; }
    NoResultReason reason() const { return m_noResult.reason; }

    // The same magnitude, and the same reason where there is none.
    bool operator==(const Value& other) const
    {
        if (hasResult() != other.hasResult())
            return false;
        if (!hasResult())
            return m_noResult == other.m_noResult;
        return m_kind == other.m_kind && m_magnitude == other.m_magnitude;
    }

private:
    Value(const Decimal& magnitude, ValueKind kind) : m_magnitude(magnitude), m_kind(kind) {}

    Decimal m_magnitude;
    ValueKind m_kind = ValueKind::Number;
    NoResult m_noResult;
};
