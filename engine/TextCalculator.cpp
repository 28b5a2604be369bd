// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCalculator.h"

TextCalculator::TextCalculator(const QLocale& locale)
    : m_locale(locale), m_symbols(NumberSymbols::forLocale(locale))
{
}

void TextCalculator::setLocale(const QLocale& locale)
{
    m_locale = locale;
    m_symbols = NumberSymbols::forLocale(locale);
}

void TextCalculator::tokenize(QStringView text, LexedLine& line) const
{
    LineLexer(m_symbols).lex(text, line);
}

Value TextCalculator::calculateResultInText(QStringView text) const
{
    VariableStack stack;
    return calculateResultInText(text, stack);
}

Value TextCalculator::calculateResultInText(QStringView text, VariableStack& stack) const
{
    // One line's tokens at a time per thread: their buffers are kept for the next line.
    thread_local LexedLine line;
    tokenize(text, line);
    ExpressionParser parser(line, stack, m_cancelled);
    Value value = parser.calculateLine();
    // A pasted line of megabytes leaves no buffer of its size behind.
    constexpr std::size_t kKeptTokens = 1 << 16;
    if (line.tokens.capacity() > kKeptTokens) {
        line.tokens = {};
        line.numbers = {};
    }
    return value;
}
