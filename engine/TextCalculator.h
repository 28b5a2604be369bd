// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "OperandExpression.h"
#include "VariableStack.h"

#include <QList>
#include <QLocale>
#include <QStringView>

#include <atomic>
#include <optional>

// Turns one line of the document into its result, or none: drops quoted text and labels,
// splits statements at ";" and assignments at "=", and evaluates each expression with
// parentheses, functions, variables, percentages and operator precedence. Numbers are read in
// the locale's form, with any script's digits, and ×, ÷ and − are operators (InputNormalizer).
class TextCalculator
{
public:
    // Parentheses nested deeper than this make their operand not a number, so that no line can
    // exhaust the worker's stack or cost more than a few passes over its text per level.
    static constexpr int kMaxNestingDepth = 32;

    // init: the user's current locale.
    TextCalculator() : TextCalculator(QLocale::system()) {}
    explicit TextCalculator(const QLocale& locale) : m_locale(locale) {}

    // With a new, empty variable stack.
    std::optional<Decimal> calculateResultInText(QStringView text) const;
    // The first statement's value; never not a number.
    std::optional<Decimal> calculateResultInText(QStringView text, VariableStack& stack) const;
    // One value per ";"-separated statement; never empty.
    QList<Decimal> calculateText(QStringView text, VariableStack& stack) const;
    Decimal calculateOperationSequenceWithText(QStringView text, VariableStack& stack) const;

    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // Once `cancelled` turns true, the line being evaluated ends early without a value, so a
    // run that is dropped does not finish a long line first. The flag must outlive its use.
    void setCancellationFlag(const std::atomic<bool>* cancelled) { m_cancelled = cancelled; }

private:
    // Every entry point reads the text as InputNormalizer rewrites it.
    QStringView _normalized(QStringView text, QString& storage) const;
    static bool _mayNameVariable(const OperandExpression& operand);
    QList<Decimal> _calculateText(QStringView text, VariableStack& stack, int depth) const;
    Decimal _calculateStatement(QStringView statement, VariableStack& stack, int depth) const;
    Decimal _calculateOperationSequence(QStringView text, VariableStack& stack, int depth) const;

    QLocale m_locale;
    const std::atomic<bool>* m_cancelled = nullptr;
};
