// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// Why a line, a statement or an operand has no value.
enum class NoResultReason : std::uint8_t {
    None, // nothing to say: an empty line, a line of words
    DivisionByZero,
    OutsideDomain,   // detail: the function, as written
    Undefined,       // detail: the function (tan 90°)
    BeyondRange,     // larger than the numbers reach
    TwoNumbers,      // two numbers with no operator between them
    UnknownFunction, // detail: the name written before "("
    UnknownName,     // detail: the name
    NoValue,         // detail: a variable assigned from a line without a result
    NeedsArgument,   // detail: a function written without anything to work on
    Incomplete,      // an operator without its operand, an empty statement
    UnclosedParenthesis,
    UnopenedParenthesis,
    TooDeep,            // parentheses nested beyond what is evaluated
    NotWhole,           // detail: what needs a whole number (!, round's places, a base)
    AmbiguousFactorial, // 5!!
    NeedsPercentage,    // detail: the word, as "of" in "5 of 20"
    Cancelled,          // the evaluation was dropped for a newer text
    UnitsDoNotAdd,      // detail: the two quantities' kinds, UnitPhrase::pair
    UnitsDoNotConvert,  // detail: the quantity's kind and the target's, UnitPhrase::pair
    NoUnitToConvert,    // detail: the target unit's symbol
    NeedsPlainNumber,   // detail: what takes only numbers without a unit (ln, !, hex)
    UnitPowerNotWhole,  // a quantity raised to a power that is no whole number
    UnitRoot,           // detail: the unit whose root is no unit (√m)
    UnitTooComplex,     // a unit of more parts or a higher power than units have
};

// The reason with what it is about. The message a person reads is made from it only when it is
// shown (NoResultText). What it is about, a name or a function, is kept once for the process
// and referred to by number, so that a value with a reason copies as cheaply as a number: the
// evaluation hands values on at every step.
struct NoResult {
    NoResultReason reason = NoResultReason::None;
    std::uint32_t detailId = 0;

    NoResult() = default;
    NoResult(NoResultReason reason_, const QString& detail = QString());

    QString detail() const;
    bool operator==(const NoResult&) const = default;
};

// What a quantity is, as a reason names it: a dimension's key ("length", "mass") or, for a
// dimension without a name, the unit's symbol after "=". Two of them make one detail.
namespace UnitPhrase
{

QString pair(const QString& first, const QString& second);

} // namespace UnitPhrase

// The short sentence for a reason, in the user's language; empty for None and Cancelled.
namespace NoResultText
{

QString message(const NoResult& noResult);

} // namespace NoResultText
