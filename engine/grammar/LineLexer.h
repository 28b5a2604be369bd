// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "NumberSymbols.h"
#include "Token.h"

#include <QStringView>

#include <vector>

// One line cut into tokens, with the value of every number in it. Tokens keep their place in
// the line (UTF-16 units), so the editor draws what the engine reads.
struct LexedLine {
    QStringView text;
    std::vector<Token> tokens;
    std::vector<Decimal> numbers;
    // What kinds of tokens the line has, so that the parser skips looking for the others.
    bool hasParentheses = false;
    bool hasWords = false;
    bool hasComments = false;
    bool hasNumbers = false;
    bool hasEquals = false;
    bool hasSeparators = false;
    bool hasUnits = false; // units, scale words or a conversion
    // The lexer's room for the parentheses still open, kept between lines.
    std::vector<std::int32_t> openParentheses;

    QStringView textOf(const Token& token) const { return text.sliced(token.start, token.length); }
    void clear()
    {
        tokens.clear();
        numbers.clear();
        hasParentheses = hasWords = hasComments = hasNumbers = hasEquals = hasSeparators =
            hasUnits = false;
    }
};

// The one lexer of a line, for the calculation and for the editor's styling. In one pass it
// reads
// - numbers as the locale writes them (its grouping and decimal separators, digits of any
//   script, the no-break and thin spaces copied text groups with), a dot as the decimal point
//   where the locale groups with something else, an exponent written right after the digits
//   ("2.5e-4"), and whole numbers in 0x, 0b and 0o;
// - the operators, the signs Kalo draws for them (× ÷ −), "·" and "**";
// - quoted comments and the label before the last colon, which the calculation skips;
// - units after numbers ("5 km", "60 km/h", "20 °C") and scale words, which multiply the number
//   ("50k", "3 Mio."), and a conversion's word and target where they end a statement ("in mi",
//   "-> hex");
// - words, which the parser reads as names, functions, operators (x, mod, of) or skips.
// A group of digits after a separator counts only in the form the locale groups by (three,
// or two above the thousands in Indian locales), so that "5 10" is two numbers, not 510.
class LineLexer
{
public:
    explicit LineLexer(const NumberSymbols& symbols) : m_symbols(symbols) {}

    // Fills `line` (cleared first); its text is a view of `text`, which must outlive it.
    void lex(QStringView text, LexedLine& line) const;

private:
    const NumberSymbols& m_symbols;
};
