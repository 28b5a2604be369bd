// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "NoResult.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// What a value is, beyond its magnitude.
enum class ValueKind : std::uint8_t {
    Number,
    Percentage, // 10% is the magnitude 10 of this kind
    Quantity,   // a magnitude in a unit: 5 km, 30°, 20 °C
    Based,      // a whole number shown in base 16, 2 or 8: 255 in hex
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
    // A value as it was taken apart to be stored: its magnitude, kind and tag.
    static Value ofKind(const Decimal& magnitude, ValueKind kind, std::uint32_t tag = 0)
    {
        return Value(magnitude, kind, tag);
    }
    // 5 km is the magnitude 5 in the unit km.
    static Value quantity(const Decimal& magnitude, std::uint32_t unit)
    {
        return Value(magnitude, ValueKind::Quantity, unit);
    }
    static Value based(const Decimal& magnitude, int base)
    {
        return Value(magnitude, ValueKind::Based, std::uint32_t(base));
    }
    static Value noResult(const NoResult& noResult)
    {
        Value value;
        value._setMeta(ValueKind::Number, noResult);
        return value;
    }
    static Value noResult(NoResultReason reason, const QString& detail = QString())
    {
        return noResult(NoResult(reason, detail));
    }
    // A magnitude that is not a number has a reason: it lies beyond the range.
    static Value checked(const Decimal& magnitude, ValueKind kind)
    {
        return magnitude.isNaN() ? noResult(NoResultReason::BeyondRange) : Value(magnitude, kind);
    }
    // Another magnitude of the same kind and unit, checked the same way.
    Value withMagnitude(const Decimal& magnitude) const
    {
        return magnitude.isNaN() ? noResult(NoResultReason::BeyondRange)
                                 : Value(magnitude, m_meta.kind, m_meta.tag);
    }

    bool hasResult() const { return !m_magnitude.isNaN(); }
    explicit operator bool() const { return hasResult(); }
    ValueKind kind() const { return m_meta.kind; }
    bool isNumber() const { return hasResult() && m_meta.kind == ValueKind::Number; }
    bool isPercentage() const { return hasResult() && m_meta.kind == ValueKind::Percentage; }
    bool isQuantity() const { return hasResult() && m_meta.kind == ValueKind::Quantity; }
    // The unit of a quantity; 0 for every other value.
    std::uint32_t unit() const { return m_meta.kind == ValueKind::Quantity ? m_meta.tag : 0; }
    // What the kind is about (the unit, the base), for storing a value taken apart.
    std::uint32_t tag() const { return m_meta.tag; }
    // The base of a based number: 16, 2 or 8.
    int base() const { return m_meta.kind == ValueKind::Based ? int(m_meta.tag) : 10; }
    // Not a number when there is no result.
    const Decimal& magnitude() const { return m_magnitude; }
    const NoResult& noResult() const { return m_meta.noResult; }
    NoResultReason reason() const { return m_meta.noResult.reason; }

    // The same magnitude, and the same reason where there is none.
    bool operator==(const Value& other) const
    {
        if (hasResult() != other.hasResult())
            return false;
        if (!hasResult())
            return m_meta.noResult == other.m_meta.noResult;
        return m_meta.kind == other.m_meta.kind && m_meta.tag == other.m_meta.tag &&
               m_magnitude == other.m_magnitude;
    }

private:
    Value(const Decimal& magnitude, ValueKind kind, std::uint32_t tag = 0)
    {
        // Copied as the block of memory it is: member by member, the compiler rewrites the
        // small fields after a wide copy and reads them back wide, which waits on every value.
        std::memcpy(static_cast<void*>(&m_magnitude), &magnitude, sizeof magnitude);
        _setMeta(kind, NoResult(), tag);
    }

    // The kind, the reason and the unit in one store of sixteen bytes: values are copied whole
    // right after they are made, and a copy that reads across several small stores waits for
    // them.
    void _setMeta(ValueKind kind, const NoResult& noResult, std::uint32_t tag = 0)
    {
#ifdef __SSE2__
        static_assert(offsetof(Meta, noResult) == 4 && offsetof(NoResult, detailId) == 4 &&
                      offsetof(Meta, tag) == 12);
        const long long low =
            (long long)(std::uint8_t(kind)) | (long long)(std::uint8_t(noResult.reason)) << 32;
        const long long high =
            (long long)(noResult.detailId) | (long long)(std::uint64_t(tag) << 32);
        _mm_store_si128(reinterpret_cast<__m128i*>(&m_meta), _mm_set_epi64x(high, low));
#else
        m_meta.kind = kind;
        m_meta.noResult = noResult;
        m_meta.tag = tag;
#endif
    }

    struct alignas(16) Meta {
        ValueKind kind = ValueKind::Number;
        NoResult noResult;
        // What the kind is about: a quantity's unit, a based number's base.
        std::uint32_t tag = 0;
    };

    Decimal m_magnitude;
    Meta m_meta;
};
