// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExpressionParser.h"
#include "LineLexer.h"
#include "NumberSymbols.h"
#include "Value.h"
#include "VariableStack.h"

#include <QLocale>
#include <QStringView>

#include <atomic>

// Turns one line of the document into its value, or the reason there is none: the one lexer
// cuts it into tokens in the locale's number forms, and the one parser works them out with
// statements, assignments, parentheses, functions, variables, percentages and precedence.
class TextCalculator
{
public:
    static constexpr int kMaxNestingDepth = ExpressionParser::kMaxNestingDepth;

    // init: the user's current locale.
    TextCalculator() : TextCalculator(QLocale::system()) {}
    explicit TextCalculator(const QLocale& locale);

    // With a new, empty variable stack.
    Value calculateResultInText(QStringView text) const;
    // The first statement's value; later statements count for their assignments.
    Value calculateResultInText(QStringView text, VariableStack& stack) const;

    // The line as the calculation reads it, for the editor to draw the same. `line` views
    // `text`.
    void tokenize(QStringView text, LexedLine& line) const;

    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);

    // Once `cancelled` turns true, the line being evaluated ends early without a value, so a
    // run that is dropped does not finish a long line first. The flag must outlive its use.
    void setCancellationFlag(const std::atomic<bool>* cancelled) { m_cancelled = cancelled; }

private:
    QLocale m_locale;
    NumberSymbols m_symbols;
    const std::atomic<bool>* m_cancelled = nullptr;
};
