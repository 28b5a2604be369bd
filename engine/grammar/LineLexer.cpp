// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineLexer.h"

#include "UnitReader.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <string>

namespace
{

using u128 = unsigned __int128;

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The code point that starts at `i`; `length` is set to its UTF-16 units.
char32_t codePointAt(QStringView text, qsizetype i, int& length)
{
    const char16_t c = text[i].unicode();
    length = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    return c;
}

// The value of the decimal digit of any script that starts at `i`, or -1.
int digitAt(QStringView text, qsizetype i, int& length)
{
    const char16_t c = text[i].unicode();
    length = 1;
    if (isAsciiDigit(c))
        return c - u'0';
    if (c < 0x80)
        return -1;
    const char32_t codePoint = codePointAt(text, i, length);
    if (!QChar::isDigit(codePoint))
        return -1;
    return QChar::digitValue(codePoint);
}

bool digitStartsAt(QStringView text, qsizetype i)
{
    int length = 0;
    return i < text.size() && digitAt(text, i, length) >= 0;
}

// Invisible marks that some locales write before a sign; they separate nothing.
bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

bool isSpace(char16_t c)
{
    if (c == u' ' || c == u'\t')
        return true;
    if (c < 0x80)
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
    return QChar::isSpace(c) || isDirectionMark(c) || c == 0xFEFF;
}

bool isQuote(char16_t c)
{
    return c == u'\'' || c == u'"';
}

bool startsWord(char32_t c)
{
    return c == U'_' || QChar::isLetter(c);
}

// Digits end a word: "R1" is the word R and the number 1, which the parser reads as one name
// where that name is assigned, and "log28" as log of 28.
bool continuesWord(char32_t c)
{
    return c == U'_' || QChar::isLetter(c) || QChar::isMark(c);
}

// Whether the quote at `i` is an apostrophe that groups digits rather than opening a comment.
bool isGroupingApostrophe(QStringView text, qsizetype i, const NumberSymbols& symbols)
{
    return symbols.groupsWithApostrophe() && text[i] == u'\'' && i > 0 &&
           digitStartsAt(text, i - 1) && digitStartsAt(text, i + 1);
}

// Where the quote opened at `from` closes: at the next quote of either kind, or the end.
qsizetype commentEnd(QStringView text, qsizetype from)
{
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (isQuote(text[i].unicode()))
            return i + 1;
    }
    return text.size();
}

// The position after the line's last colon outside quotes, 0 when it has none.
qsizetype labelEnd(QStringView text, const NumberSymbols& symbols)
{
    qsizetype end = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u':')
            end = i + 1;
        else if (isQuote(c) && !isGroupingApostrophe(text, i, symbols))
            i = commentEnd(text, i) - 1;
    }
    return end;
}

// The digits of one number, in order, rounded half away from zero to the Decimal's
// significant digits as they come, so that a number of any length costs no allocation.
class DigitAccumulator
{
public:
    void add(int digit, bool inFraction)
    {
        if (m_significant == 0 && digit == 0) {
            m_fractionDigits += inFraction ? 1 : 0;
            return;
        }
        if (m_significant < Decimal::kMaxDigits) {
            m_coefficient = m_coefficient * 10 + unsigned(digit);
            ++m_significant;
            m_fractionDigits += inFraction ? 1 : 0;
            return;
        }
        if (m_roundingDigit < 0)
            m_roundingDigit = digit;
        m_droppedIntegerDigits += inFraction ? 0 : 1;
    }

    Decimal value(long long powerOfTen) const
    {
        u128 coefficient = m_coefficient;
        if (m_roundingDigit >= 5)
            ++coefficient;
        const long long exponent = std::clamp(
            powerOfTen + m_droppedIntegerDigits - m_fractionDigits, -1'000'000LL, 1'000'000LL);
        return Decimal::fromMantissa(coefficient, int(exponent), false);
    }

private:
    u128 m_coefficient = 0;
    int m_significant = 0;
    int m_roundingDigit = -1;
    long long m_fractionDigits = 0;
    long long m_droppedIntegerDigits = 0;
};

// The end of the run of digits that starts at `i`, and how many digits it holds.
qsizetype digitRunEnd(QStringView text, qsizetype i, int& count)
{
    count = 0;
    int length = 0;
    while (i < text.size() && digitAt(text, i, length) >= 0) {
        i += length;
        ++count;
    }
    return i;
}

void accumulateDigits(QStringView text, qsizetype from, qsizetype to, bool inFraction,
                      DigitAccumulator& digits)
{
    int length = 0;
    for (qsizetype i = from; i < to; i += length) {
        const int digit = digitAt(text, i, length);
        if (digit >= 0)
            digits.add(digit, inFraction);
        else
            length = 1;
    }
}

// Where the integer part that starts with a run of `firstCount` digits ending at `i` ends, its
// groups of digits after separators included: the longest stretch that is grouped as the
// Western thousands (1,234,567) or, in Indian locales, as lakhs (12,34,567). All separators of
// one number are the same character.
qsizetype integerPartEnd(QStringView text, qsizetype i, int firstCount,
                         const NumberSymbols& symbols)
{
    constexpr int kMaxGroups = 64;
    std::array<int, kMaxGroups> counts{};
    std::array<qsizetype, kMaxGroups> ends{};
    int groups = 0;
    char16_t separator = 0;
    // Spaces of any width are one separator: copied text mixes them.
    const auto kindOf = [](char16_t c) {
        return c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009 ? char16_t(u' ') : c;
    };
    while (groups < kMaxGroups && i < text.size()) {
        const char16_t c = text[i].unicode();
        if (!symbols.isGroupingSeparator(c) || (separator != 0 && kindOf(c) != separator))
            break;
        int count = 0;
        const qsizetype end = digitRunEnd(text, i + 1, count);
        if (count != 3 && !(count == 2 && symbols.groupsByTwos() && c != u' '))
            break;
        separator = kindOf(c);
        counts[groups] = count;
        ends[groups] = end;
        ++groups;
        i = end;
    }
    const auto valid = [&](int taken) {
        if (taken == 0)
            return true;
        const bool western = firstCount <= 3 && std::all_of(counts.begin(), counts.begin() + taken,
                                                            [](int count) { return count == 3; });
        if (western)
            return true;
        return firstCount <= 2 && counts[taken - 1] == 3 &&
               std::all_of(counts.begin(), counts.begin() + taken - 1,
                           [](int count) { return count == 2; });
    };
    for (int taken = groups; taken > 0; --taken) {
        if (valid(taken))
            return ends[taken - 1];
    }
    return -1;
}

int hexDigit(char16_t c, int base)
{
    int value = -1;
    if (isAsciiDigit(c))
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

// 0x, 0b or 0o and its digits at `i`; the end, or -1 when none starts there.
qsizetype readBasedInteger(QStringView text, qsizetype i, Decimal& value)
{
    if (text[i] != u'0' || i + 2 >= text.size())
        return -1;
    const char16_t marker = text[i + 1].unicode() | 0x20;
    const int base = marker == u'x' ? 16 : marker == u'b' ? 2 : marker == u'o' ? 8 : 0;
    if (base == 0 || hexDigit(text[i + 2].unicode(), base) < 0)
        return -1;
    qsizetype end = i + 2;
    u128 small = 0;
    bool big = false;
    value = Decimal::zero();
    const Decimal radix = Decimal::fromMantissa(unsigned(base), 0, false);
    for (; end < text.size(); ++end) {
        const int digit = hexDigit(text[end].unicode(), base);
        if (digit < 0)
            break;
        if (!big && small >> 120 != 0) {
            big = true;
            value = Decimal::fromMantissa(small, 0, false);
        }
        if (big) {
            value = value.decimalNumberByMultiplyingBy(radix).decimalNumberByAdding(
                Decimal::fromMantissa(unsigned(digit), 0, false));
        } else {
            small = small * unsigned(base) + unsigned(digit);
        }
    }
    if (!big)
        value = Decimal::fromMantissa(small, 0, false);
    return end;
}

// The exponent written right after a number: "e" or "E", an optional sign and digits. Its
// end, or `i` when there is none.
qsizetype exponentEnd(QStringView text, qsizetype i, long long& exponent)
{
    if (i >= text.size() || (text[i] != u'e' && text[i] != u'E'))
        return i;
    // Some locales write an invisible direction mark before the exponent's sign.
    const auto skipMarks = [&text](qsizetype at) {
        while (at < text.size() && isDirectionMark(text[at].unicode()))
            ++at;
        return at;
    };
    qsizetype j = skipMarks(i + 1);
    bool negative = false;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-' || text[j] == QChar(0x2212))) {
        negative = text[j] != u'+';
        j = skipMarks(j + 1);
    }
    if (!digitStartsAt(text, j))
        return i;
    constexpr long long kSaturation = 1'000'000'000;
    long long value = 0;
    int length = 0;
    while (j < text.size()) {
        const int digit = digitAt(text, j, length);
        if (digit < 0)
            break;
        value = std::min(kSaturation, value * 10 + digit);
        j += length;
    }
    exponent = negative ? -value : value;
    return j;
}

// A number at `i`, which starts with a digit or a decimal separator before a digit. Its end.
qsizetype readNumber(QStringView text, qsizetype i, const NumberSymbols& symbols, Decimal& value)
{
    if (const qsizetype based = readBasedInteger(text, i, value); based >= 0)
        return based;
    DigitAccumulator digits;
    int firstCount = 0;
    qsizetype end = digitRunEnd(text, i, firstCount);
    if (firstCount > 0) {
        const qsizetype grouped = integerPartEnd(text, end, firstCount, symbols);
        if (grouped > end)
            end = grouped;
        accumulateDigits(text, i, end, false, digits);
    }
    if (end + 1 < text.size() && symbols.isDecimalSeparator(text[end].unicode()) &&
        digitStartsAt(text, end + 1)) {
        int count = 0;
        const qsizetype fractionEnd = digitRunEnd(text, end + 1, count);
        accumulateDigits(text, end + 1, fractionEnd, true, digits);
        end = fractionEnd;
    }
    long long exponent = 0;
    end = exponentEnd(text, end, exponent);
    value = digits.value(exponent);
    return end;
}

constexpr TokenKind operatorKindOf(char16_t c)
{
    switch (c) {
    case u'+':
        return TokenKind::Plus;
    case u'-':
    case 0x2212:
        return TokenKind::Minus;
    case u'*':
    case 0x00D7:
    case 0x00B7:
    case 0x22C5:
        return TokenKind::Times;
    case u'/':
    case 0x00F7:
        return TokenKind::Divide;
    case u'^':
        return TokenKind::Power;
    case u'(':
        return TokenKind::OpenParen;
    case u')':
        return TokenKind::CloseParen;
    case u';':
        return TokenKind::Semicolon;
    case u',':
        return TokenKind::Comma;
    case u'=':
        return TokenKind::Equals;
    case u'%':
    case 0x066A:
    case 0xFF05:
        return TokenKind::Percent;
    case 0x00B0:
        return TokenKind::Degree;
    case u'!':
        return TokenKind::Factorial;
    default:
        return TokenKind::Symbol;
    }
}

// What every ASCII character is, looked up: it is asked for nearly every character of a line.
constexpr auto kAsciiOperatorKinds = [] {
    std::array<TokenKind, 128> kinds{};
    for (char16_t c = 0; c < 128; ++c)
        kinds[c] = operatorKindOf(c);
    return kinds;
}();

TokenKind operatorKind(char16_t c)
{
    return c < 128 ? kAsciiOperatorKinds[c] : operatorKindOf(c);
}

bool endsOperand(TokenKind kind)
{
    return kind == TokenKind::Number || kind == TokenKind::CloseParen ||
           kind == TokenKind::Percent || kind == TokenKind::Degree ||
           kind == TokenKind::Factorial || kind == TokenKind::Unit || kind == TokenKind::Scale;
}

bool equalsFolded(QStringView word, QStringView lowerCase)
{
    return word.compare(lowerCase, Qt::CaseInsensitive) == 0;
}

bool isPercentWord(QStringView word)
{
    for (const QStringView known : {u"of", u"off", u"on", u"von", u"de"}) {
        if (equalsFolded(word, known))
            return true;
    }
    return false;
}

TokenRole roleOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Number:
        return TokenRole::Number;
    case TokenKind::Plus:
    case TokenKind::Minus:
    case TokenKind::Times:
    case TokenKind::Divide:
    case TokenKind::Power:
    case TokenKind::Equals:
        return TokenRole::Operator;
    case TokenKind::Percent:
    case TokenKind::Degree:
    case TokenKind::Factorial:
        return TokenRole::Mark;
    case TokenKind::OpenParen:
    case TokenKind::CloseParen:
    case TokenKind::Semicolon:
    case TokenKind::Comma:
        return TokenRole::Bracket;
    case TokenKind::Unit:
    case TokenKind::UnitJoiner:
    case TokenKind::Scale:
    case TokenKind::NumberBase:
        return TokenRole::Unit;
    case TokenKind::Conversion:
        return TokenRole::Operator;
    default:
        return TokenRole::Plain;
    }
}

// What the words between the other tokens are read as, where that shows without the
// document's variables: an "x" between two numbers multiplies, "mod" between two operands is
// an operator, and so are "of", "off" and "on" after a percentage and "as % of".
void assignWordRoles(LexedLine& line)
{
    std::vector<Token>& tokens = line.tokens;
    const auto kindAt = [&tokens](std::size_t i) {
        return i < tokens.size() ? tokens[i].kind : TokenKind::Label;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind != TokenKind::Word)
            continue;
        const QStringView word = line.textOf(token);
        const TokenKind before = i > 0 ? tokens[i - 1].kind : TokenKind::Label;
        const TokenKind after = kindAt(i + 1);
        if (equalsFolded(word, u"x") && endsOperand(before) &&
            (after == TokenKind::Number || after == TokenKind::OpenParen)) {
            token.kind = TokenKind::Times;
            token.flags |= Token::kLetterTimes;
            token.role = TokenRole::Operator;
        } else if (equalsFolded(word, u"mod") && endsOperand(before) && after != TokenKind::Label) {
            token.role = TokenRole::Operator;
        } else if (before == TokenKind::Percent && isPercentWord(word)) {
            token.role = TokenRole::Operator;
        } else if (equalsFolded(word, u"as") && after == TokenKind::Percent &&
                   kindAt(i + 2) == TokenKind::Word &&
                   equalsFolded(line.textOf(tokens[i + 2]), u"of")) {
            token.role = TokenRole::Operator;
            tokens[i + 1].role = TokenRole::Operator;
        }
    }
}

} // namespace

namespace
{

bool isAsciiLetter(char16_t c)
{
    return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}

// The common number: ASCII digits that fit 64 bits, perhaps with a decimal separator, and
// nothing after it that could continue it. Its end, or -1 to leave it to readNumber.
qsizetype readPlainNumber(QStringView text, qsizetype i, const NumberSymbols& symbols,
                          Decimal& value)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    qsizetype j = i;
    // Digits beyond 19 overflow the sum, which is then not used.
    const auto scan = [&](bool inFraction) {
        const qsizetype from = j;
        while (j < n && unsigned(p[j] - u'0') <= 9) {
            digits = digits * 10 + std::uint64_t(p[j] - u'0');
            ++j;
        }
        count += int(j - from);
        fraction += inFraction ? int(j - from) : 0;
        return count <= 19;
    };
    if (!scan(false))
        return -1;
    // 0x, 0b and 0o.
    if (count == 1 && digits == 0 && j < n &&
        ((p[j] | 0x20) == u'x' || (p[j] | 0x20) == u'b' || (p[j] | 0x20) == u'o'))
        return -1;
    if (j + 1 < n && symbols.isDecimalSeparator(p[j]) && isAsciiDigit(p[j + 1])) {
        ++j;
        if (!scan(true))
            return -1;
    }
    if (j < n) {
        const char16_t c = p[j];
        // An exponent, digits of another script, or a separator before more digits.
        if (c == u'e' || c == u'E' || c >= 0x80)
            return -1;
        if ((symbols.isGroupingSeparator(c) || symbols.isDecimalSeparator(c)) && j + 1 < n &&
            digitStartsAt(text, j + 1))
            return -1;
    }
    value = Decimal::fromShortMantissa(digits, -fraction);
    return j;
}

} // namespace

namespace
{

// What may follow a conversion's target: the end of the statement, of a group or of the line,
// or a comment.
bool endsConversion(QStringView text, qsizetype at)
{
    // White space, the line's terminator included (the editor lexes a paragraph with it).
    while (at < text.size() && isSpace(text[at].unicode()))
        ++at;
    if (at == text.size())
        return true;
    const char16_t c = text[at].unicode();
    return c == u';' || c == u')' || c == u',' || isQuote(c);
}

bool ableToConvert(const std::vector<Token>& tokens)
{
    if (tokens.empty())
        return false;
    const TokenKind kind = tokens.back().kind;
    return endsOperand(kind) || kind == TokenKind::Word;
}

// The units' part of the lexer, away from its loop over every character: these take what they
// need and say what they added, so the loop keeps its own state to itself.
struct UnitRead {
    qsizetype end = -1; // -1: nothing read
    std::uint32_t kinds = 0;
};

void appendToken(LexedLine& line, TokenKind kind, qsizetype start, qsizetype end, bool spaceBefore,
                 std::int32_t link, UnitRead& read)
{
    Token token;
    token.kind = kind;
    token.role = roleOf(kind);
    token.spaceBefore = spaceBefore;
    token.start = std::int32_t(start);
    token.length = std::int32_t(end - start);
    token.link = link;
    line.tokens.push_back(token);
    read.kinds |= 1u << unsigned(kind);
}

// The first term's token holds the whole unit, the others their own term.
void appendUnit(LexedLine& line, const UnitReader::Expression& unit, bool spaceBefore,
                UnitRead& read)
{
    bool first = true;
    for (const UnitReader::Piece& piece : unit.pieces) {
        appendToken(line, piece.term != 0 ? TokenKind::Unit : TokenKind::UnitJoiner, piece.start,
                    piece.end, first && spaceBefore, std::int32_t(first ? unit.unit : piece.term),
                    read);
        Token& token = line.tokens.back();
        if (!first)
            token.flags |= Token::kJoinsUnit;
        if (piece.divides)
            token.flags |= Token::kDividesUnit;
        first = false;
    }
    read.end = unit.end;
}

// A unit or a scale word at `at`, right after a number (or a scale word): "5 km", "6 ft",
// "50k", "3 Mio.". A scale word multiplies the number as it was read.
UnitRead readAfterNumber(QStringView text, qsizetype at, bool afterScale, bool spaceBefore,
                         const NumberSymbols& symbols, LexedLine& line)
{
    UnitRead read;
    if (const auto unit = UnitReader::read(text, at, false)) {
        appendUnit(line, *unit, spaceBefore, read);
        return read;
    }
    if (afterScale)
        return read;
    const auto scale = UnitTable::matchScale(text.sliced(at), symbols.longScale(), !spaceBefore);
    if (!scale)
        return read;
    Decimal& number = line.numbers[std::size_t(line.tokens.back().link)];
    number = number.decimalNumberByMultiplyingByPowerOf10(scale->powerOfTen);
    appendToken(line, TokenKind::Scale, at, at + scale->length, spaceBefore, scale->powerOfTen,
                read);
    read.end = at + scale->length;
    return read;
}

// The units and scale words after a number, from `at` past the spaces: "5 km", "1.5 million
// km". Where none follows, nothing is read and the spaces are the lexer's again.
UnitRead readUnitsAfterNumber(QStringView text, qsizetype at, bool spaceBefore,
                              const NumberSymbols& symbols, LexedLine& line)
{
    UnitRead total;
    for (bool afterScale = false;; afterScale = true) {
        qsizetype next = at;
        while (next < text.size() && (text[next] == u' ' || text[next] == u'\t'))
            ++next;
        if (next == text.size() ||
            (text[next].unicode() < 0x80 && !isAsciiLetter(text[next].unicode())))
            return total;
        const UnitRead read =
            readAfterNumber(text, next, afterScale, spaceBefore || next > at, symbols, line);
        if (read.end < 0)
            return total;
        total.kinds |= read.kinds;
        total.end = read.end;
        at = read.end;
        spaceBefore = false;
        if (line.tokens.back().kind != TokenKind::Scale)
            return total;
    }
}

// A conversion word or arrow from `at` to `end`, when a unit or a base that ends the statement
// follows: "5 km in mi", "255 in hex".
UnitRead readConversion(QStringView text, qsizetype at, qsizetype end, bool spaceBefore,
                        LexedLine& line)
{
    UnitRead read;
    if (!ableToConvert(line.tokens))
        return read;
    qsizetype target = end;
    while (target < text.size() && (text[target] == u' ' || text[target] == u'\t'))
        ++target;
    if (target == text.size())
        return read;
    if (const auto unit = UnitReader::read(text, target, true);
        unit && endsConversion(text, unit->end)) {
        appendToken(line, TokenKind::Conversion, at, end, spaceBefore, -1, read);
        appendUnit(line, *unit, target > end, read);
        return read;
    }
    if (const auto base = UnitReader::readBase(text, target);
        base && endsConversion(text, target + base->length)) {
        appendToken(line, TokenKind::Conversion, at, end, spaceBefore, -1, read);
        appendToken(line, TokenKind::NumberBase, target, target + base->length, target > end,
                    base->base, read);
        read.end = target + base->length;
    }
    return read;
}

} // namespace

void LineLexer::lex(QStringView text, LexedLine& line) const
{
    line.clear();
    line.text = text;
    bool spaceBefore = false;
    // Which kinds of token the line has, one bit each, told to the line at the end.
    std::uint32_t kinds = 0;
    std::vector<std::int32_t>& open = line.openParentheses;
    open.clear();
    const auto push = [&](TokenKind kind, qsizetype start, qsizetype end) {
        Token token;
        token.kind = kind;
        token.role = roleOf(kind);
        token.spaceBefore = spaceBefore;
        token.start = std::int32_t(start);
        token.length = std::int32_t(end - start);
        line.tokens.push_back(token);
        spaceBefore = false;
        kinds |= 1u << unsigned(kind);
        // Parentheses are matched as they come, so the parser skips a group in one step.
        if (kind == TokenKind::OpenParen) {
            open.push_back(std::int32_t(line.tokens.size() - 1));
        } else if (kind == TokenKind::CloseParen && !open.empty()) {
            line.tokens.back().link = open.back();
            line.tokens[std::size_t(open.back())].link = std::int32_t(line.tokens.size() - 1);
            open.pop_back();
        }
    };

    // Only a line with a colon has a label, and most have none.
    qsizetype i = text.contains(u':') ? labelEnd(text, m_symbols) : 0;
    if (i > 0)
        push(TokenKind::Label, 0, i);
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    const auto pushNumber = [&](qsizetype start, qsizetype end, const Decimal& value) {
        push(TokenKind::Number, start, end);
        line.tokens.back().link = std::int32_t(line.numbers.size());
        line.numbers.push_back(value);
    };
    const auto absorb = [&](const UnitRead& read) __attribute__((always_inline))
    {
        kinds |= read.kinds;
        spaceBefore = false;
        return read.end;
    };
    const auto pushWord = [&](qsizetype start, qsizetype end) -> qsizetype {
        if (UnitReader::isConversionWord(text.sliced(start, end - start))) {
            if (const UnitRead read = readConversion(text, start, end, spaceBefore, line);
                read.end >= 0)
                return absorb(read);
        }
        push(TokenKind::Word, start, end);
        return end;
    };
    // A word, or a sign such as °, right after a number may be its unit or a scale word: only
    // there, where few lines have a letter, are units looked for.
    const auto unitsAfterNumber = [&](qsizetype at) -> qsizetype {
        if (line.tokens.empty() || (line.tokens.back().kind != TokenKind::Number &&
                                    line.tokens.back().kind != TokenKind::Scale))
            return -1;
        const UnitRead read = readUnitsAfterNumber(text, at, spaceBefore, m_symbols, line);
        return read.end < 0 ? -1 : absorb(read);
    };
    while (i < size) {
        const char16_t c = units[i];
        if (c < 0x80) {
            // The characters of nearly every line, told apart without a table lookup of Unicode.
            if (c == u' ' || c == u'\t') {
                spaceBefore = true;
                ++i;
                continue;
            }
            if (isAsciiDigit(c)) {
                // Read into its place, not copied there: this is the hottest store of a line.
                push(TokenKind::Number, i, i);
                line.tokens.back().link = std::int32_t(line.numbers.size());
                Decimal& value = line.numbers.emplace_back();
                qsizetype end = readPlainNumber(text, i, m_symbols, value);
                if (end < 0)
                    end = readNumber(text, i, m_symbols, value);
                line.tokens.back().length = std::int32_t(end - i);
                i = end;
                continue;
            }
            if (c == u'-' && i + 1 < size && units[i + 1] == u'>') {
                if (const UnitRead read = readConversion(text, i, i + 2, spaceBefore, line);
                    read.end >= 0) {
                    i = absorb(read);
                    continue;
                }
            }
            // A comma is a decimal separator too, in many locales: ",5".
            const bool startsNumber = (c == u'.' || c == u',') && m_symbols.isDecimalSeparator(c) &&
                                      i + 1 < size && digitStartsAt(text, i + 1);
            if (const TokenKind kind = operatorKind(c);
                kind != TokenKind::Symbol && c != u'*' && !startsNumber) {
                push(kind, i, i + 1);
                ++i;
                continue;
            }
            if (isAsciiLetter(c) || c == u'_') {
                if (const qsizetype end = unitsAfterNumber(i); end >= 0) {
                    i = end;
                    continue;
                }
                qsizetype end = i + 1;
                while (end < size) {
                    const char16_t d = units[end];
                    int next = 1;
                    if (!(isAsciiLetter(d) || d == u'_') &&
                        (d < 0x80 || !continuesWord(codePointAt(text, end, next))))
                        break;
                    end += next;
                }
                i = pushWord(i, end);
                continue;
            }
        }
        if (isSpace(c)) {
            spaceBefore = true;
            ++i;
            continue;
        }
        int length = 0;
        const bool digit = digitAt(text, i, length) >= 0;
        if (digit || (m_symbols.isDecimalSeparator(c) && digitStartsAt(text, i + 1))) {
            Decimal value;
            const qsizetype end = readNumber(text, i, m_symbols, value);
            pushNumber(i, end, value);
            i = end;
            continue;
        }
        if (c >= 0x80) {
            if (const qsizetype end = unitsAfterNumber(i); end >= 0) {
                i = end;
                continue;
            }
        }
        if (isQuote(c)) {
            const qsizetype end = commentEnd(text, i);
            push(TokenKind::Comment, i, end);
            i = end;
            continue;
        }
        const char32_t codePoint = codePointAt(text, i, length);
        if (startsWord(codePoint)) {
            qsizetype end = i + length;
            while (end < size) {
                int next = 0;
                if (!continuesWord(codePointAt(text, end, next)))
                    break;
                end += next;
            }
            i = pushWord(i, end);
            continue;
        }
        if (c == 0x2192) {
            if (const UnitRead read = readConversion(text, i, i + 1, spaceBefore, line);
                read.end >= 0) {
                i = absorb(read);
                continue;
            }
        }
        if (c == u'*' && i + 1 < size && units[i + 1] == u'*') {
            push(TokenKind::Power, i, i + 2);
            i += 2;
            continue;
        }
        push(operatorKind(c), i, i + length);
        i += length;
    }
    const auto has = [kinds](TokenKind kind) { return (kinds & (1u << unsigned(kind))) != 0; };
    line.hasParentheses = has(TokenKind::OpenParen);
    line.hasWords = has(TokenKind::Word);
    line.hasComments = has(TokenKind::Comment) || has(TokenKind::Label);
    line.hasNumbers = has(TokenKind::Number);
    line.hasEquals = has(TokenKind::Equals);
    line.hasSeparators = has(TokenKind::Semicolon) || has(TokenKind::Comma);
    line.hasUnits = has(TokenKind::Unit) || has(TokenKind::Conversion) || has(TokenKind::Scale);
    if (line.hasWords)
        assignWordRoles(line);
}
