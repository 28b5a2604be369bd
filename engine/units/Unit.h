// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "Dimension.h"
#include "UnitTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// One factor of a unit: a unit of the table, its prefix (-1 for none), and its power.
struct UnitTerm {
    std::int16_t unit = -1;
    std::int8_t prefix = -1;
    std::int8_t exponent = 1;

    constexpr bool operator==(const UnitTerm&) const = default;
    Dimension dimension() const;
    // The term in the SI's coherent units, its power included.
    UnitTable::Factor factor() const;
};

// A unit as values carry it, by number: 0 is no unit. The same unit has the same number for
// the process's life, in every thread, so values compare and copy it as a number.
using UnitId = std::uint32_t;

// What a unit's number stands for: km/h is km¹·h⁻¹ with the length-per-time dimension.
struct UnitDefinition {
    static constexpr int kMaxTerms = 6;

    std::array<UnitTerm, kMaxTerms> termArray{};
    int termCount = 0;
    // A difference of temperatures: it converts by the scales' steps alone (10 °C is 18 °F).
    bool difference = false;
    Dimension dimension;
    UnitTable::Factor factor;
    // Where a temperature's scale starts, for an absolute °C or °F; zero for every other unit.
    Decimal offset = Decimal::zero();
    // As the result column shows it: "km/h", "m/s²", "kWh", "°C".
    QString symbol;
    // Whether the symbol follows the number without a space: 30°, 5′, 11″.
    bool joined = false;
    // What follows a number: the symbol, after a space unless joined.
    QString suffix;
    // CLDR's identifier ("kilometer-per-hour"), empty where CLDR names none.
    QString cldr;

    std::span<const UnitTerm> terms() const { return {termArray.data(), std::size_t(termCount)}; }
    bool hasOffset() const { return !offset.isZero(); }
};

namespace Units
{

// Powers beyond this have no unit: m¹⁰ is no quantity anyone measures.
constexpr int kMaxExponent = 9;

// The number of a unit of the table with its prefix, to a power. 0 for a power beyond the
// largest.
UnitId simple(int unit, int prefix = -1, int exponent = 1);
// The number of a unit made of terms, in their order; terms of the same unit and prefix are
// one. 0 when it takes more terms or a larger power than a unit may have, or when the process
// has made more units than it keeps.
UnitId compound(std::span<const UnitTerm> terms, bool difference = false);
const UnitDefinition& definition(UnitId id);

// The unit of a difference of two temperatures on this scale ("30 °C - 20 °C" is 10 °C of
// difference), and the temperature itself; every other unit is its own.
UnitId asDifference(UnitId id);
UnitId asAbsolute(UnitId id);

// What a dimension is called in the reasons a line gives ("length", "mass", "speed"), empty
// for a dimension without a name.
const char* dimensionKey(const Dimension& dimension);

// The degree of angle, which the trigonometric functions take exactly.
UnitId degree();
bool isDegree(UnitId id);

} // namespace Units
