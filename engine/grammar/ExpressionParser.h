// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineLexer.h"
#include "OperandFunctions.h"
#include "Value.h"
#include "VariableStack.h"

#include <QString>
#include <QVarLengthArray>

#include <atomic>
#include <cstdint>

// Reads one lexed line by precedence and works it out as it reads, so that a name means what
// the lines and statements before it assigned:
//
//   line        statement (";" statement)*            the first statement's value
//   statement   [name "="] expression                 the name may be several words
//   expression  sum ["as" "%" "of" sum] [conversion (unit | base)]     "5 km in mi", "255 in hex"
//   sum         product (("+" | "-") product)*
//   product     signed (("*" | "/" | "mod" | "of" | "off" | "on") signed)*   of/off/on after a %
//   signed      ("+" | "-")* juxtaposed               a sign binds below "^": -5^2 is -25
//   juxtaposed  power power*                          2 pi, 3x, (2 + 3)(4 + 1); never 5 10;
//                                                     quantities of one dimension add: 5 ft 11 in
//   power       marked ("^" ("+" | "-")* marked)*     left to right: 2^3^2 is 64
//   marked      operand ("!" | "%" | "°")*
//   operand     number [unit] | "(" statements ")" | variable | constant | function call
//   unit        term (joiner term)*                   the lexer's reading: km/h, m/s², kW h
//   call        function "(" statements ")" | function signed-marked-operand
//
// Words that are no name, function or operator are skipped where they stand beside an operand
// ("Coffee 2", "5 kg"); an operand made of nothing else has no value. Operands after the first
// one without a value are not evaluated, so their assignments do not happen. A variable
// assigned in the document wins over a unit of its name: after "h = 3", "2 h" is 6.
class ExpressionParser
{
public:
    // Parentheses nested deeper than this make their operand valueless, so that no line can
    // exhaust the worker's stack.
    static constexpr int kMaxNestingDepth = 32;

    ExpressionParser(const LexedLine& line, VariableStack& stack,
                     const std::atomic<bool>* cancelled = nullptr);

    // The first statement's value; every statement is evaluated for its assignments. A line
    // without a result says why only where it read a number or a name with a meaning: a line
    // of words is no failed calculation.
    Value calculateLine();

private:
    enum class Meaning : std::uint8_t {
        Skipped,         // a word the calculation passes over
        Variable,        // assigned in the document
        Constant,        // pi, π, e
        Function,        // followed by what it works on
        UnknownFunction, // a word glued to "(" that names nothing
        NeedsArgument,   // a function with nothing after it
        Operator,        // mod; of, off, on after a percentage; the "as" of "as % of"
    };
    struct WordReading {
        WordReading(Meaning meaning_ = Meaning::Skipped, std::int32_t tokens_ = 1)
            : meaning(meaning_), tokens(tokens_)
        {
        }
        Meaning meaning;
        std::int32_t tokens;
        Value value;
        const OperandFunctions::Function* function = nullptr;
    };

    using Values = QVarLengthArray<Value, 4>;

    void _calculateStatements(std::int32_t from, std::int32_t to, bool arguments, int depth,
                              Values& values);
    std::int32_t _statementEnd(std::int32_t from, std::int32_t to, bool arguments) const;
    Value _calculateStatement(std::int32_t from, std::int32_t to, int depth);
    Value _calculateOperationSequence(int depth);

    // The binding of the binary levels, loosest first.
    enum Precedence { kSum = 1, kProduct, kJuxtaposition, kPower };

    Value _parse(int minimum, int depth);
    Value _marked(int depth, bool withUnit = true);
    [[gnu::noinline]] Value _withUnit(const Value& number, bool withUnit);
    Value _convert(const Value& value);
    std::uint32_t _readUnit();
    bool _isVariable(std::int32_t at) const;
    Value _evaluateOperandExpression(int depth);
    Value _group(int depth, bool arguments, Values& values);
    Value _call(const OperandFunctions::Function& function, int depth);

    WordReading _readWord(std::int32_t at, bool afterOperand, bool afterPercentage);
    bool _lookUp(std::int32_t from, std::int32_t to, Value& value);
    std::int32_t _gluedEnd(std::int32_t at) const;
    bool _isAsPercentOf(std::int32_t at) const;
    // "3 x 4" multiplies only where no variable x is assigned, and a unit or a conversion is
    // one only where no variable has its name.
    TokenKind _kindAt(std::int32_t at) const
    {
        const Token& token = m_tokens[at];
        if (m_stack.isEmpty())
            return token.kind;
        if (token.has(Token::kLetterTimes))
            return m_stack.contains(QStringLiteral("x")) ? TokenKind::Word : token.kind;
        if (token.kind == TokenKind::Unit || token.kind == TokenKind::NumberBase)
            return _isVariable(at) ? TokenKind::Word : token.kind;
        if (token.kind == TokenKind::Conversion)
            return at + 1 < m_end && _isVariable(at + 1) ? TokenKind::Word : token.kind;
        return token.kind;
    }
    bool _signs();
    void _skipComments();
    QStringView _textOf(std::int32_t from, std::int32_t to) const;
    Value _failure(NoResultReason reason, const QString& detail = QString());

    const LexedLine& m_line;
    const Token* m_tokens;
    VariableStack& m_stack;
    const std::atomic<bool>* m_cancelled;
    std::int32_t m_pos = 0;
    std::int32_t m_end = 0;
    bool m_readCalculation = false;
    std::uint32_t m_steps = 0;
    // Whether the operand read last ends with a closing parenthesis: set by every reading of
    // an operand, so that a number may follow it as a factor.
    bool m_group = false;
    bool m_variableX = false;
    mutable QString m_key;
};
