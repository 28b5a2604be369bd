// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchAnswer.h"

#include "FittingResultFormatter.h"
#include "LocaleNumberFormatter.h"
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
    const std::optional<Decimal> value = calculator.calculateResultInText(asked);
    if (!value || value->isNaN())
        return std::nullopt;
    // Without an operator the line calculates only when no word of it alone has its value:
    // "sqrt 16" does, "Rent 1200" does not.
    if (!hasOperator(asked)) {
        for (const QString& word : asked.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const std::optional<Decimal> alone = calculator.calculateResultInText(word);
            if (alone && !alone->isNaN() && *alone == *value)
                return std::nullopt;
        }
    }
    const FittingResultFormatter formatter(locale, maximumFractionDigits);
    const std::optional<ResultForm> form = formatter.widestForm(*value);
    if (!form)
        return std::nullopt;
    return SearchAnswer{asked, form->text, LocaleNumberFormatter::copyForm(form->text)};
}
