// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitReader.h"

#include <QChar>

#include <array>

namespace
{

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u | 0x20) >= u'a' && (u | 0x20) <= u'z';
    return c.isLetter();
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int superscriptDigit(char16_t c)
{
    switch (c) {
    case 0x2070:
        return 0;
    case 0x00B9:
        return 1;
    case 0x00B2:
        return 2;
    case 0x00B3:
        return 3;
    default:
        return c >= 0x2074 && c <= 0x2079 ? c - 0x2070 : -1;
    }
}

// A power written right after a unit: "²", "⁻¹", "^2", "^-1". Its end, or `at` for none; a power
// of 0 or beyond the largest is none.
qsizetype powerEnd(QStringView text, qsizetype at, int& exponent)
{
    qsizetype i = at;
    bool negative = false;
    int value = 0;
    int digits = 0;
    if (i < text.size() && (text[i] == u'^')) {
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == QChar(0x2212))) {
            negative = true;
            ++i;
        }
        while (i < text.size() && isAsciiDigit(text[i]) && digits < 3) {
            value = value * 10 + (text[i].unicode() - u'0');
            ++i;
            ++digits;
        }
    } else {
        if (i < text.size() && text[i] == QChar(0x207B)) {
            negative = true;
            ++i;
        }
        while (i < text.size() && superscriptDigit(text[i].unicode()) >= 0 && digits < 3) {
            value = value * 10 + superscriptDigit(text[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || value == 0 || value > Units::kMaxExponent ||
        (i < text.size() && (isAsciiDigit(text[i]) || isLetter(text[i]))))
        return at;
    exponent = negative ? -value : value;
    return i;
}

struct Term {
    UnitId unit = 0;
    qsizetype end = 0;
    bool name = false;
    Dimension dimension;
};

std::optional<Term> readTerm(QStringView text, qsizetype at, bool loneDegree)
{
    const std::optional<UnitTable::Match> match = UnitTable::match(text.sliced(at));
    if (!match)
        return std::nullopt;
    const UnitTable::Unit& unit = UnitTable::units()[std::size_t(match->unit)];
    if (!loneDegree && match->length == 1 && unit.symbol.size() == 1 &&
        unit.symbol.front() == QChar(0x00B0))
        return std::nullopt;
    qsizetype end = at + match->length;
    int exponent = 1;
    end = powerEnd(text, end, exponent);
    // A unit ends where its word ends: "kg" is no unit in "kg2"; a prime may have the next
    // number right after it (5′11″).
    if (end < text.size() && isAsciiDigit(text[end]) && isLetter(text[end - 1]))
        return std::nullopt;
    Term term;
    term.unit = Units::simple(match->unit, match->prefix, exponent);
    if (term.unit == 0)
        return std::nullopt;
    term.end = end;
    term.name = match->name;
    term.dimension = unit.dimension;
    return term;
}

bool isGluedJoiner(char16_t c, bool& divides)
{
    divides = c == u'/';
    return c == u'/' || c == u'*' || c == 0x00B7 || c == 0x22C5;
}

// " per ", " pro ", " par ": the end of the word and the space after it, or `at`.
qsizetype perEnd(QStringView text, qsizetype at)
{
    if (at + 5 > text.size() || text[at] != u' ' || (text[at + 1].unicode() | 0x20) != u'p')
        return at;
    const QStringView word = text.sliced(at + 1, 3);
    if (word.compare(u"per", Qt::CaseInsensitive) != 0 && word != u"pro" && word != u"par")
        return at;
    if (at + 4 >= text.size() || text[at + 4] != u' ')
        return at;
    return at + 5;
}

} // namespace

namespace UnitReader
{

namespace
{

// What a unit is written with, besides letters: signs, powers, joiners, the dot of "in.".
bool isUnitRunCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return isLetter(c) || isAsciiDigit(c) || u == u'^' || u == u'/' || u == u'*' || u == u'.' ||
               u == u'-';
    return c.isLetter() || c.isMark() || superscriptDigit(u) >= 0 || u == 0x207B || u == 0x00B0 ||
           u == 0x2032 || u == 0x2033 || u == 0x2103 || u == 0x2109 || u == 0x00B7 || u == 0x22C5 ||
           u == 0x2212;
}

// The units read last, by the text they were read from.
struct RecentExpression {
    QString run;
    bool target = false;
    std::optional<Expression> expression; // its positions from the run's start
};

} // namespace

// A document writes the same units on line after line: what the characters of a unit read as
// is kept, where nothing after them can change it. Only a word after a space can (a spelling of
// several words, "kW h", "per"), and a conversion word never does.
std::optional<Expression> read(QStringView text, qsizetype at, bool target)
{
    qsizetype runEnd = at;
    while (runEnd < text.size() && isUnitRunCharacter(text[runEnd]))
        ++runEnd;
    if (runEnd + 1 < text.size() && text[runEnd] == u' ' && isLetter(text[runEnd + 1])) {
        qsizetype wordEnd = runEnd + 1;
        while (wordEnd < text.size() && isLetter(text[wordEnd]))
            ++wordEnd;
        if (!isConversionWord(text.sliced(runEnd + 1, wordEnd - runEnd - 1)))
            return readUncached(text, at, target);
    }
    const QStringView run = text.sliced(at, runEnd - at);
    std::uint32_t hash = std::uint32_t(run.size()) * 2 + (target ? 1 : 0);
    for (const QChar c : run)
        hash = hash * 31 + c.unicode();
    thread_local std::array<RecentExpression, 128> recent;
    RecentExpression& slot = recent[(hash ^ (hash >> 9)) % recent.size()];
    if (slot.target != target || slot.run != run) {
        slot.run = run.toString();
        slot.target = target;
        slot.expression = readUncached(run, 0, target);
    }
    if (!slot.expression)
        return std::nullopt;
    Expression expression = *slot.expression;
    for (Piece& piece : expression.pieces) {
        piece.start += std::int32_t(at);
        piece.end += std::int32_t(at);
    }
    expression.end += std::int32_t(at);
    return expression;
}

std::optional<Expression> readUncached(QStringView text, qsizetype at, bool target)
{
    // A lone degree sign after a number is the mark of an angle, unless a unit follows it
    // joined ("°/s").
    std::optional<Term> term = readTerm(text, at, true);
    if (!term)
        return std::nullopt;
    const bool loneDegree = term->end == at + 1 && text[at] == QChar(0x00B0);
    Expression expression;
    expression.pieces.append({std::int32_t(at), std::int32_t(term->end), term->unit, false});
    qsizetype end = term->end;
    Dimension last = term->dimension;
    while (end < text.size() && expression.pieces.size() < 2 * UnitDefinition::kMaxTerms) {
        bool divides = false;
        qsizetype joinerEnd = end;
        bool spaced = false;
        if (isGluedJoiner(text[end].unicode(), divides)) {
            joinerEnd = end + 1;
        } else if (const qsizetype per = perEnd(text, end); per > end) {
            joinerEnd = per;
            divides = true;
        } else if (text[end] == u' ' && end + 1 < text.size() && isLetter(text[end + 1])) {
            joinerEnd = end + 1;
            spaced = true;
        } else {
            break;
        }
        // After "/" or "·", a degree sign is the unit: "°/s".
        const std::optional<Term> next = readTerm(text, joinerEnd, !spaced);
        // Apart, only a symbol of another dimension multiplies: "kW h", never "5 kg t".
        if (!next || (spaced && (next->name || term->name || next->dimension == last)))
            break;
        if (!spaced)
            expression.pieces.append({std::int32_t(end), std::int32_t(joinerEnd), 0, divides});
        expression.pieces.append(
            {std::int32_t(joinerEnd), std::int32_t(next->end), next->unit, divides});
        end = next->end;
        last = next->dimension;
        term = next;
    }
    if (loneDegree && !target && expression.pieces.size() == 1)
        return std::nullopt;
    expression.end = std::int32_t(end);
    if (expression.pieces.size() == 1) {
        expression.unit = expression.pieces.front().term;
        return expression;
    }
    QVarLengthArray<UnitTerm, 2 * UnitDefinition::kMaxTerms> terms;
    for (const Piece& piece : expression.pieces) {
        if (piece.term == 0)
            continue;
        for (UnitTerm joined : Units::definition(piece.term).terms()) {
            if (piece.divides)
                joined.exponent = std::int8_t(-joined.exponent);
            terms.append(joined);
        }
    }
    expression.unit = Units::compound({terms.data(), std::size_t(terms.size())});
    return expression;
}

std::optional<Base> readBase(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isLetter(text[end]))
        ++end;
    if (end == at)
        return std::nullopt;
    const QStringView word = text.sliced(at, end - at);
    struct Named {
        QStringView word;
        int base;
    };
    static constexpr Named kBases[] = {
        {u"hex", 16},     {u"hexadecimal", 16}, {u"hexadezimal", 16}, {u"hexadécimal", 16},
        {u"bin", 2},      {u"binary", 2},       {u"binär", 2},        {u"binaire", 2},
        {u"oct", 8},      {u"octal", 8},        {u"oktal", 8},        {u"dec", 10},
        {u"decimal", 10}, {u"dezimal", 10},     {u"décimal", 10},
    };
    for (const Named& named : kBases) {
        if (word.compare(named.word, Qt::CaseInsensitive) == 0)
            return Base{named.base, end - at};
    }
    return std::nullopt;
}

bool isConversionWord(QStringView word)
{
    if (word.size() != 2 || word[0].unicode() >= 0x80 || word[1].unicode() >= 0x80)
        return false;
    const char16_t first = word[0].unicode() | 0x20;
    const char16_t second = word[1].unicode() | 0x20;
    return (first == u'i' && second == u'n') || (first == u't' && second == u'o') ||
           (first == u'a' && second == u's') || (first == u'e' && second == u'n');
}

} // namespace UnitReader
