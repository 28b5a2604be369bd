// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Unit.h"

#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <optional>

// Reads a unit as it is written after a number or after a conversion word: one or more terms,
// each a unit of the table with its prefix and a power ("km", "m²", "m^2", "s⁻¹"), joined by
// "/", "·", "*" or "⋅" without spaces ("km/h", "N·m"), by "per", "pro" or "par" ("metres per
// second"), or by a space where a symbol of another dimension follows ("kW h"). "/" and "per"
// divide by the one term after them: "kg·m/s²".
namespace UnitReader
{

struct Piece {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // A term's unit with its power; 0 for what joins two terms ("/", " per ").
    UnitId term = 0;
    // A term after "/" or "per", and what joins it.
    bool divides = false;
};

struct Expression {
    QVarLengthArray<Piece, 4> pieces;
    std::int32_t end = 0;
    // The whole unit, its terms joined; 0 where it has more parts or a higher power than a
    // unit may have.
    UnitId unit = 0;
};

// The unit that starts at `at`, or none. A conversion's `target` may be a lone "°"; after a
// number that is the degree mark of an angle, which the lexer reads as such.
std::optional<Expression> read(QStringView text, qsizetype at, bool target);
// The same, read afresh each time.
std::optional<Expression> readUncached(QStringView text, qsizetype at, bool target);

// A number base as a conversion target: "hex" 16, "bin" 2, "oct" 8, "dec" 10, and their
// longer and German and French names. Its base and length, or none.
struct Base {
    int base = 10;
    qsizetype length = 0;
};
std::optional<Base> readBase(QStringView text, qsizetype at);

// Whether a word is a conversion word ("in", "to", "as", "en"); the arrows -> and → are read
// by the lexer.
bool isConversionWord(QStringView word);

} // namespace UnitReader
