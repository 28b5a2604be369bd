// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpressionParser.h"

#include "ArithmeticEvaluator.h"
#include "DecimalFunctions.h"
#include "UnitAlgebra.h"

#include <algorithm>

namespace
{

// A multi-word name ("monthly rent") is looked up over at most this many words.
constexpr int kMaxNameWords = 6;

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

BinaryOperator percentOperator(QStringView word)
{
    if (equalsFolded(word, u"off"))
        return BinaryOperator::PercentOff;
    if (equalsFolded(word, u"on"))
        return BinaryOperator::PercentOn;
    return BinaryOperator::PercentOf;
}

// Lower-cases into `key`, reusing its buffer: names are looked up for every word read.
void foldInto(QStringView text, QString& key)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        key = text.toString().toLower();
        return;
    }
    key.resize(text.size());
    QChar* out = key.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
}

bool isDigitsOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

} // namespace

ExpressionParser::ExpressionParser(const LexedLine& line, VariableStack& stack,
                                   const std::atomic<bool>* cancelled)
    : m_line(line), m_tokens(line.tokens.data()), m_stack(stack), m_cancelled(cancelled)
{
}

Value ExpressionParser::calculateLine()
{
    m_readCalculation = m_line.hasNumbers;
    Values values;
    _calculateStatements(0, std::int32_t(m_line.tokens.size()), false, 0, values);
    Value first = values.isEmpty() ? Value() : values.front();
    if (!first && !m_readCalculation)
        return Value();
    return first;
}

Value ExpressionParser::_failure(NoResultReason reason, const QString& detail)
{
    m_group = false;
    return Value::noResult(reason, detail);
}

QStringView ExpressionParser::_textOf(std::int32_t from, std::int32_t to) const
{
    const Token& first = m_tokens[from];
    const Token& last = m_tokens[to - 1];
    return m_line.text.sliced(first.start, last.end() - first.start);
}

void ExpressionParser::_skipComments()
{
    if (!m_line.hasComments)
        return;
    while (m_pos < m_end &&
           (m_tokens[m_pos].kind == TokenKind::Comment || m_tokens[m_pos].kind == TokenKind::Label))
        ++m_pos;
}

std::int32_t ExpressionParser::_statementEnd(std::int32_t from, std::int32_t to,
                                             bool arguments) const
{
    if (!m_line.hasSeparators)
        return to;
    for (std::int32_t i = from; i < to; ++i) {
        const Token& token = m_tokens[i];
        if (token.kind == TokenKind::OpenParen && token.link > i && token.link < to)
            i = token.link;
        else if (token.kind == TokenKind::Semicolon ||
                 (arguments && token.kind == TokenKind::Comma))
            return i;
    }
    return to;
}

void ExpressionParser::_calculateStatements(std::int32_t from, std::int32_t to, bool arguments,
                                            int depth, Values& values)
{
    std::int32_t at = from;
    while (true) {
        const std::int32_t end = _statementEnd(at, to, arguments);
        values.append(_calculateStatement(at, end, depth));
        // A separator at the end leaves no statement after it: "sum(1; 2;)" sums two.
        if (end + 1 >= to)
            break;
        at = end + 1;
    }
}

Value ExpressionParser::_calculateStatement(std::int32_t from, std::int32_t to, int depth)
{
    // The first "=" outside parentheses assigns; what follows a second one is not read, so
    // "a = b = 5" gives a the value of b, and "a == 5" gives it none.
    std::int32_t equals[2] = {-1, -1};
    int found = 0;
    for (std::int32_t i = from; m_line.hasEquals && i < to && found < 2; ++i) {
        const Token& token = m_tokens[i];
        if (token.kind == TokenKind::OpenParen && token.link > i && token.link < to)
            i = token.link;
        else if (token.kind == TokenKind::Equals)
            equals[found++] = i;
    }
    std::int32_t expressionFrom = from;
    std::int32_t expressionTo = to;
    QString name;
    if (found > 0) {
        const std::int32_t valueEnd = found > 1 ? equals[1] : to;
        if (found == 1 && equals[0] + 1 == to) {
            // "a =" asks for a's value.
            expressionTo = equals[0];
        } else {
            std::int32_t nameFrom = from;
            std::int32_t nameTo = equals[0];
            while (nameFrom < nameTo && m_tokens[nameFrom].kind == TokenKind::Comment)
                ++nameFrom;
            while (nameTo > nameFrom && m_tokens[nameTo - 1].kind == TokenKind::Comment)
                --nameTo;
            if (nameTo > nameFrom)
                name = _textOf(nameFrom, nameTo).toString().toLower();
            expressionFrom = equals[0] + 1;
            expressionTo = valueEnd;
        }
    }

    const std::int32_t savedPos = m_pos;
    const std::int32_t savedEnd = m_end;
    m_pos = expressionFrom;
    m_end = expressionTo;
    _skipComments();
    const Value value = m_pos < m_end ? _calculateOperationSequence(depth)
                                      : Value::noResult(NoResultReason::Incomplete);
    m_pos = savedPos;
    m_end = savedEnd;
    // Assigned only now, so the expression still saw the old value of its own name.
    if (!name.isEmpty())
        m_stack.insert(name, value);
    return value;
}

Value ExpressionParser::_calculateOperationSequence(int depth)
{
    Value result = _parse(kSum, depth);
    if (!result)
        return result;
    _skipComments();
    if (_isAsPercentOf(m_pos)) {
        m_pos += 3;
        const Value whole = _parse(kSum, depth);
        result = ArithmeticEvaluator::calculateOperand(result, whole, BinaryOperator::AsPercentOf);
        if (!result)
            return result;
        _skipComments();
    }
    if (m_line.hasUnits && m_pos < m_end && _kindAt(m_pos) == TokenKind::Conversion) {
        ++m_pos;
        result = _convert(result);
        if (!result)
            return result;
        _skipComments();
    }
    if (m_pos < m_end) {
        const Token& rest = m_tokens[m_pos];
        if (rest.kind == TokenKind::CloseParen && rest.link < 0)
            return Value::noResult(NoResultReason::UnopenedParenthesis);
        return Value::noResult(NoResultReason::Incomplete);
    }
    return result;
}

bool ExpressionParser::_isAsPercentOf(std::int32_t at) const
{
    if (at + 2 >= m_end)
        return false;
    const auto& tokens = m_line.tokens;
    return tokens[std::size_t(at)].kind == TokenKind::Word &&
           equalsFolded(m_line.textOf(tokens[std::size_t(at)]), u"as") &&
           tokens[std::size_t(at + 1)].kind == TokenKind::Percent &&
           tokens[std::size_t(at + 2)].kind == TokenKind::Word &&
           equalsFolded(m_line.textOf(tokens[std::size_t(at + 2)]), u"of");
}

bool ExpressionParser::_signs()
{
    bool negative = false;
    while (m_pos < m_end) {
        const TokenKind kind = m_tokens[m_pos].kind;
        if (kind == TokenKind::Minus)
            negative = !negative;
        else if (kind != TokenKind::Plus && kind != TokenKind::Comment)
            break;
        ++m_pos;
    }
    return negative;
}

// One loop for every binary level, climbing by precedence: an operand, then each operator
// that binds at least as tightly as `minimum`, its right side read one level tighter (left to
// right within a level, powers too).
Value ExpressionParser::_parse(int minimum, int depth)
{
    Value left;
    const TokenKind first = m_pos < m_end ? m_tokens[m_pos].kind : TokenKind::Label;
    if (first == TokenKind::Plus || first == TokenKind::Minus) {
        // A sign takes what juxtaposition and powers make: -5^2 is -25, -2 pi is -(2 pi).
        const bool negative = _signs();
        left = _parse(kJuxtaposition, depth);
        if (negative)
            left = ArithmeticEvaluator::negated(left);
    } else {
        left = _marked(depth);
    }
    // Whether the operand so far ends with a closing parenthesis: a number may follow it.
    bool leftGroup = m_group;
    while (left) {
        _skipComments();
        if (m_pos >= m_end)
            break;
        // A dropped run stops within a long line too, not only at its operands' words.
        if ((++m_steps & 0x3FF) == 0 && m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            return _failure(NoResultReason::Cancelled);
        int precedence = 0;
        BinaryOperator operation = BinaryOperator::Multiply;
        bool juxtaposed = false;
        switch (_kindAt(m_pos)) {
        case TokenKind::Plus:
            precedence = kSum;
            operation = BinaryOperator::Add;
            break;
        case TokenKind::Minus:
            precedence = kSum;
            operation = BinaryOperator::Subtract;
            break;
        case TokenKind::Times:
            precedence = kProduct;
            break;
        case TokenKind::Divide:
            precedence = kProduct;
            operation = BinaryOperator::Divide;
            break;
        case TokenKind::Power:
            precedence = kPower;
            operation = BinaryOperator::Power;
            break;
        case TokenKind::Number:
            // Quantities of one dimension side by side add up: 5 ft 11 inch, 2 h 30 min.
            if (left.isQuantity() && m_pos + 1 < m_end && _kindAt(m_pos + 1) == TokenKind::Unit) {
                juxtaposed = true;
                operation = BinaryOperator::Add;
                break;
            }
            // Two numbers with no operator between them are no number; a group before one
            // multiplies it.
            if (!leftGroup)
                return _failure(NoResultReason::TwoNumbers);
            juxtaposed = true;
            break;
        case TokenKind::Unit:
            // A unit after an operand that had none yet: "10^3 m" is 1000 m.
            if (!left.isQuantity() && !left.isPercentage()) {
                const std::uint32_t unit = _readUnit();
                if (unit == 0)
                    return _failure(NoResultReason::UnitTooComplex);
                left = ArithmeticEvaluator::inUnit(left, unit);
                leftGroup = false;
                continue;
            }
            ++m_pos;
            continue;
        case TokenKind::UnitJoiner:
        case TokenKind::Scale:
        case TokenKind::NumberBase:
            ++m_pos;
            continue;
        case TokenKind::OpenParen:
            juxtaposed = true;
            break;
        case TokenKind::Symbol:
        case TokenKind::Comma:
            ++m_pos;
            continue;
        case TokenKind::Word: {
            const QStringView word = m_line.textOf(m_tokens[m_pos]);
            if (equalsFolded(word, u"mod")) {
                precedence = kProduct;
                operation = BinaryOperator::Modulo;
                break;
            }
            if (left.isPercentage() && isPercentWord(word)) {
                precedence = kProduct;
                operation = percentOperator(word);
                break;
            }
            const WordReading reading = _readWord(m_pos, true, left.isPercentage());
            if (reading.meaning == Meaning::Skipped) {
                m_pos += reading.tokens;
                continue;
            }
            if (reading.meaning == Meaning::UnknownFunction)
                return _failure(NoResultReason::UnknownFunction, word.toString());
            if (reading.meaning == Meaning::Operator || reading.meaning == Meaning::NeedsArgument)
                break;
            juxtaposed = true;
            break;
        }
        default:
            precedence = -1;
            break;
        }
        if (precedence < 0)
            break;
        if (juxtaposed)
            precedence = kJuxtaposition;
        if (precedence < minimum)
            break;
        Value right;
        if (juxtaposed) {
            right = _parse(kJuxtaposition + 1, depth);
            if (operation == BinaryOperator::Add && right &&
                (!right.isQuantity() || !UnitAlgebra::sameDimension(left.unit(), right.unit())))
                return _failure(NoResultReason::TwoNumbers);
        } else if (precedence == kPower) {
            ++m_pos;
            const bool negative = _signs();
            // A unit after the exponent is the power's: "10^3 m" is 1000 m, not 10^(3 m).
            right = _marked(depth, false);
            if (negative)
                right = ArithmeticEvaluator::negated(right);
        } else {
            ++m_pos;
            right = _parse(precedence + 1, depth);
        }
        leftGroup = juxtaposed && m_group;
        left = ArithmeticEvaluator::calculateOperand(left, right, operation);
    }
    m_group = leftGroup;
    return left;
}

Value ExpressionParser::_marked(int depth, bool withUnit)
{
    Value operand;
    if (m_pos < m_end && m_tokens[m_pos].kind == TokenKind::Number) {
        // The operand of nearly every step, read here without the search for words.
        operand =
            Value::checked(m_line.numbers[std::size_t(m_tokens[m_pos].link)], ValueKind::Number);
        m_group = false;
        ++m_pos;
        if (m_line.hasUnits)
            operand = _withUnit(operand, withUnit);
    } else {
        operand = _evaluateOperandExpression(depth);
    }
    while (operand && m_pos < m_end) {
        const Token& token = m_tokens[m_pos];
        if (token.kind == TokenKind::Factorial) {
            // "5!!" would be a double factorial or a factorial of a factorial; Kalo guesses
            // neither.
            if (m_pos + 1 < m_end && m_tokens[m_pos + 1].kind == TokenKind::Factorial)
                return _failure(NoResultReason::AmbiguousFactorial);
            operand = ArithmeticEvaluator::factorial(operand);
        } else if (token.kind == TokenKind::Percent) {
            operand = ArithmeticEvaluator::asPercentage(operand);
        } else if (token.kind == TokenKind::Degree) {
            operand = ArithmeticEvaluator::inDegrees(operand);
        } else {
            break;
        }
        ++m_pos;
    }
    return operand;
}

Value ExpressionParser::_group(int depth, bool arguments, Values& values)
{
    const Token& open = m_tokens[m_pos];
    if (open.link < 0 || open.link >= m_end)
        return _failure(NoResultReason::UnclosedParenthesis);
    if (depth + 1 > kMaxNestingDepth)
        return _failure(NoResultReason::TooDeep);
    const std::int32_t close = open.link;
    if (!arguments && !m_line.hasSeparators && !m_line.hasEquals) {
        // Nearly every group is one expression: worked out without the statements around it.
        const std::int32_t savedEnd = m_end;
        ++m_pos;
        m_end = close;
        _skipComments();
        const Value value = m_pos < m_end ? _calculateOperationSequence(depth + 1)
                                          : Value::noResult(NoResultReason::Incomplete);
        m_end = savedEnd;
        m_pos = close + 1;
        m_group = true;
        return value;
    }
    if (close == m_pos + 1)
        values.append(Value::noResult(NoResultReason::Incomplete));
    else
        _calculateStatements(m_pos + 1, close, arguments, depth + 1, values);
    m_pos = close + 1;
    m_group = true;
    return values.front();
}

Value ExpressionParser::_evaluateOperandExpression(int depth)
{
    if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
        return _failure(NoResultReason::Cancelled);
    // The first word passed over, for the reason when no operand follows it.
    std::int32_t skipped = -1;
    while (m_pos < m_end) {
        const Token& token = m_tokens[m_pos];
        switch (_kindAt(m_pos)) {
        case TokenKind::Comment:
        case TokenKind::Label:
            ++m_pos;
            continue;
        case TokenKind::Number:
            ++m_pos;
            m_group = false;
            return Value::checked(m_line.numbers[std::size_t(token.link)], ValueKind::Number);
        case TokenKind::OpenParen: {
            Values values;
            return _group(depth, false, values);
        }
        case TokenKind::CloseParen:
            if (token.link < 0)
                return _failure(NoResultReason::UnopenedParenthesis);
            break;
        case TokenKind::Word: {
            const WordReading reading = _readWord(m_pos, false, false);
            switch (reading.meaning) {
            case Meaning::Variable:
            case Meaning::Constant:
                m_readCalculation = true;
                m_pos += reading.tokens;
                if (!reading.value)
                    return _failure(NoResultReason::NoValue, m_line.textOf(token).toString());
                m_group = false;
                return reading.value;
            case Meaning::Function:
                m_readCalculation = true;
                m_pos += reading.tokens;
                return _call(*reading.function, depth);
            case Meaning::UnknownFunction:
                m_readCalculation = true;
                return _failure(NoResultReason::UnknownFunction, m_line.textOf(token).toString());
            case Meaning::NeedsArgument:
                // A line that is just "Sum" or "Mean" is a heading: it says why only where it
                // holds a number too.
                return _failure(NoResultReason::NeedsArgument, m_line.textOf(token).toString());
            case Meaning::Skipped:
            case Meaning::Operator:
                if (skipped < 0)
                    skipped = m_pos;
                m_pos += reading.tokens;
                continue;
            }
            break;
        }
        case TokenKind::Symbol:
        case TokenKind::Comma:
        case TokenKind::UnitJoiner:
        case TokenKind::Scale:
            ++m_pos;
            continue;
        case TokenKind::Unit:
        case TokenKind::NumberBase:
        case TokenKind::Conversion:
            // Words the lexer read as a unit where no number or conversion takes them.
            if (skipped < 0)
                skipped = m_pos;
            ++m_pos;
            continue;
        default:
            break;
        }
        break;
    }
    if (skipped >= 0)
        return _failure(NoResultReason::UnknownName, m_line.textOf(m_tokens[skipped]).toString());
    return _failure(NoResultReason::Incomplete);
}

Value ExpressionParser::_call(const OperandFunctions::Function& function, int depth)
{
    _skipComments();
    if (m_pos < m_end && m_tokens[m_pos].kind == TokenKind::OpenParen) {
        Values values;
        const Value group = _group(depth, true, values);
        if (values.isEmpty())
            return group;
        // acos(0.5)° asks for the angle in degrees.
        bool inDegrees = false;
        if (function.givesAngle && m_pos < m_end && m_tokens[m_pos].kind == TokenKind::Degree) {
            inDegrees = true;
            ++m_pos;
        }
        m_group = false;
        return OperandExpressionEvaluator::evaluateOperandExpression(
            function, std::span<const Value>(values.constData(), values.size()), inDegrees);
    }
    if (depth + 1 > kMaxNestingDepth)
        return _failure(NoResultReason::TooDeep);
    // "sqrt 16", "sin 30°", "sqrt 16!": the function of the one operand after it.
    const bool negative = _signs();
    Value argument = _marked(depth + 1);
    if (negative)
        argument = ArithmeticEvaluator::negated(argument);
    m_group = false;
    return OperandExpressionEvaluator::evaluateOperandExpression(function, {&argument, 1}, false);
}

// A number with the scale words and the unit after it: "1.5 million km". Apart from the loop
// over operands, which most lines take without a unit.
Value ExpressionParser::_withUnit(const Value& number, bool withUnit)
{
    while (m_pos < m_end && m_tokens[m_pos].kind == TokenKind::Scale)
        ++m_pos;
    if (!withUnit || !number || m_pos >= m_end || _kindAt(m_pos) != TokenKind::Unit)
        return number;
    const std::uint32_t unit = _readUnit();
    if (unit == 0)
        return _failure(NoResultReason::UnitTooComplex);
    return ArithmeticEvaluator::inUnit(number, unit);
}

// The unit whose first term is at m_pos, which the lexer joined with the terms after it; 0
// where it would have more parts or a higher power than units have.
std::uint32_t ExpressionParser::_readUnit()
{
    const Token& first = m_tokens[m_pos++];
    while (m_pos < m_end && m_tokens[m_pos].has(Token::kJoinsUnit))
        ++m_pos;
    return std::uint32_t(first.link);
}

// The value in the unit or the base after a conversion word.
Value ExpressionParser::_convert(const Value& value)
{
    if (m_pos >= m_end)
        return _failure(NoResultReason::Incomplete);
    if (m_tokens[m_pos].kind == TokenKind::NumberBase)
        return ArithmeticEvaluator::inBase(value, m_tokens[m_pos++].link);
    const std::uint32_t unit = _readUnit();
    if (unit == 0)
        return _failure(NoResultReason::UnitTooComplex);
    return ArithmeticEvaluator::converted(value, unit);
}

// Asked every time the parser looks at a unit: the filter of assigned names answers for nearly
// every unit without a lookup.
bool ExpressionParser::_isVariable(std::int32_t at) const
{
    const QStringView text = m_line.textOf(m_tokens[at]);
    if (!VariableNames::mayBeAssigned(text))
        return false;
    foldInto(text, m_key);
    return m_stack.contains(m_key);
}

// The end of the word at `at` with the digits and words glued to it, as in "R1", "net_2" or
// "log2": only these make names with digits.
std::int32_t ExpressionParser::_gluedEnd(std::int32_t at) const
{
    std::int32_t end = at + 1;
    while (end < m_end) {
        const Token& token = m_tokens[end];
        if (token.spaceBefore)
            break;
        if (token.kind == TokenKind::Number) {
            if (!isDigitsOnly(m_line.textOf(token)))
                break;
        } else if (token.kind != TokenKind::Word) {
            break;
        }
        ++end;
    }
    return end;
}

bool ExpressionParser::_lookUp(std::int32_t from, std::int32_t to, Value& value)
{
    if (m_stack.isEmpty())
        return false;
    foldInto(_textOf(from, to), m_key);
    const auto stored = m_stack.constFind(m_key);
    if (stored == m_stack.constEnd())
        return false;
    value = *stored;
    return true;
}

ExpressionParser::WordReading ExpressionParser::_readWord(std::int32_t at, bool afterOperand,
                                                          bool afterPercentage)
{
    const auto& tokens = m_line.tokens;
    const QStringView word = m_line.textOf(tokens[std::size_t(at)]);
    const auto kindAfter = [&](std::int32_t end) {
        return end < m_end ? tokens[std::size_t(end)].kind : TokenKind::Label;
    };
    const auto glued = [&](std::int32_t end) {
        return end < m_end && !tokens[std::size_t(end)].spaceBefore;
    };

    if (afterOperand) {
        if (equalsFolded(word, u"mod") || (afterPercentage && isPercentWord(word)) ||
            _isAsPercentOf(at))
            return {Meaning::Operator};
    }

    // The candidates, longest first: up to kMaxNameWords glued words separated by spaces
    // ("monthly rent"), then the first glued word itself and its shorter glued beginnings
    // ("x1" is x and 1 where only x is assigned).
    QVarLengthArray<std::int32_t, kMaxNameWords + 4> ends;
    {
        std::int32_t end = _gluedEnd(at);
        QVarLengthArray<std::int32_t, kMaxNameWords> words{end};
        while (words.size() < kMaxNameWords && end < m_end &&
               tokens[std::size_t(end)].kind == TokenKind::Word &&
               tokens[std::size_t(end)].spaceBefore) {
            end = _gluedEnd(end);
            words.append(end);
        }
        for (qsizetype i = words.size() - 1; i > 0; --i)
            ends.append(words[i]);
        for (std::int32_t end = words.front(); end > at; --end)
            ends.append(end);
    }

    for (const std::int32_t end : ends) {
        const std::int32_t count = end - at;
        const QStringView text = _textOf(at, end);
        // The constant wins over a variable of the same name, as Kalo always had it.
        const bool pi = count == 1 && (equalsFolded(text, u"pi") || text == u"π");
        Value value;
        const bool variable = !pi && _lookUp(at, end, value);
        const OperandFunctions::Function* function = nullptr;
        if (end == at + 1 || end <= _gluedEnd(at)) {
            foldInto(text, m_key);
            function = OperandFunctions::functionNamed(m_key);
        }
        const bool callFollows = kindAfter(end) == TokenKind::OpenParen;
        if (function && (callFollows || !variable)) {
            // Beside an operand only a call reads as one: "45 min" is no minimum.
            if (afterOperand && !callFollows)
                return {Meaning::Skipped, count};
            const TokenKind next = kindAfter(end);
            const bool argumentFollows =
                end < m_end && next != TokenKind::Plus && next != TokenKind::Times &&
                next != TokenKind::Divide && next != TokenKind::Power &&
                next != TokenKind::CloseParen && next != TokenKind::Semicolon &&
                next != TokenKind::Comma && next != TokenKind::Equals &&
                next != TokenKind::Percent && next != TokenKind::Factorial;
            if (!argumentFollows)
                return {Meaning::NeedsArgument, count};
            WordReading reading{Meaning::Function, count};
            reading.function = function;
            return reading;
        }
        if (variable || pi) {
            // A name right before a number is a word: "x 5" and "pi 5" are 5.
            if (kindAfter(end) == TokenKind::Number)
                return {Meaning::Skipped, count};
            WordReading reading{variable ? Meaning::Variable : Meaning::Constant, count};
            reading.value = variable ? value : Value::number(DecimalPi());
            return reading;
        }
        // e is Euler's number where it stands alone: after a number it is a word, so that
        // "2e" and "5 e-3" read as they always did.
        if (count == 1 && text == u"e" &&
            !(at > 0 && tokens[std::size_t(at - 1)].kind == TokenKind::Number)) {
            WordReading reading{Meaning::Constant, 1};
            reading.value = Value::number(DecimalE());
            return reading;
        }
    }
    const std::int32_t gluedWord = _gluedEnd(at);
    if (glued(gluedWord) && kindAfter(gluedWord) == TokenKind::OpenParen)
        return {Meaning::UnknownFunction, gluedWord - at};
    return {Meaning::Skipped, 1};
}
