// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What one piece of a line is, as the lexer cuts it.
enum class TokenKind : std::uint8_t {
    Number,     // a numeral in the locale's form, with an exponent, or 0x/0b/0o
    Word,       // letters, then letters, digits and "_": a name, a function, or just a word
    Plus,       // +
    Minus,      // - or −
    Times,      // * × · ⋅, and an x between two numbers
    Divide,     // / ÷
    Power,      // ^ or **
    OpenParen,  // (
    CloseParen, // )
    Semicolon,  // ; between statements and between a function's arguments
    Comma,      // , where it is no separator of a number: between a function's arguments
    Equals,     // =
    Percent,    // %
    Degree,     // °
    Factorial,  // !
    Comment,    // text in quotes, the quotes included; an unclosed quote runs to the end
    Label,      // everything up to and including the line's last colon
    Symbol,     // any other character: $, &, a stray "." ...
    Unit,       // a term of a unit after a number or a conversion word: "km", "m²", "°C"
    UnitJoiner, // what joins two terms of a unit: the "/" of km/h, " per "
    Scale,      // a word that scales the number before it: "k", "million", "Mio."
    Conversion, // in, to, as, en, -> or → before the unit or base that ends the statement
    NumberBase, // hex, bin, oct, dec after a conversion word
};

// How the editor draws a token: what the engine reads it as.
enum class TokenRole : std::uint8_t {
    Plain, // words, comments, labels, symbols: text the calculation skips or names
    Number,
    Operator, // arithmetic, also the words read as operators (mod, x, of, off, on, as)
    Unit,     // a unit, a scale word or a number base, as the engine reads them
    Mark,     // % ° ! after an operand
    Bracket,  // parentheses and separators
};

struct Token {
    TokenKind kind = TokenKind::Symbol;
    TokenRole role = TokenRole::Plain;
    // White space stands between this token and the one before.
    bool spaceBefore = false;
    // The word "x" read as a times sign: it stands between two numbers.
    static constexpr std::uint8_t kLetterTimes = 1;
    // A unit's term that continues the unit before it ("h" in "km/h" and "kW h").
    static constexpr std::uint8_t kJoinsUnit = 2;
    // A unit's term after "/" or "per": the unit is divided by it.
    static constexpr std::uint8_t kDividesUnit = 4;
    std::uint8_t flags = 0;
    std::int32_t start = 0;
    std::int32_t length = 0;
    // Parentheses: the index of the matching one, -1 when there is none. Numbers: the index of
    // the number's value in the lexed line. Units: the whole unit (a UnitId) at its first term,
    // each term's own unit at the others. Number bases: the base.
    std::int32_t link = -1;

    std::int32_t end() const { return start + length; }
    bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
};
