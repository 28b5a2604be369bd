// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchAnswer.h"

#include "ResultText.h"
#include "TextCalculator.h"

#include <QRegularExpression>

namespace
{

// Signs that make a line a calculation: the operators as typed and as Kalo draws them,
// percentages, factorials, powers and parentheses.
bool hasOperator(const QString& line)
{
    static const QRegularExpression operators(
        QStringLiteral("[-+*/^%!()\u00d7\u00f7\u2212\u2217\u2215]"));
    return line.contains(operators);
}

} // namespace

std::optional<SearchAnswer> SearchAnswer::answerFor(const QString& line, const QLocale& locale,
                                                    int maximumFractionDigits)
{
    const QString asked = line.trimmed();
    if (asked.isEmpty())
        return std::nullopt;
    const TextCalculator calculator(locale);
    const Value value = calculator.calculateResultInText(asked);
    if (!value)
        return std::nullopt;
    // Without an operator the line calculates only when no word of it alone has its value:
    // "sqrt 16" does, "Rent 1200" does not.
    if (!hasOperator(asked)) {
        for (const QString& word : asked.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (calculator.calculateResultInText(word) == value)
                return std::nullopt;
        }
    }
    const ResultText text(locale, maximumFractionDigits);
    const std::optional<ResultForm> form = text.shownForm(value);
    if (!form)
        return std::nullopt;
    return SearchAnswer{asked, form->text, text.copyForm(value)};
}
