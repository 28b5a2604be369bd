// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tables of lines and the raw results they give: a row names a locale, lines evaluated first on
// the same variables, the line checked and its raw form (empty for no result).
#include "NoResult.h"
#include "ResultText.h"
#include "TextCalculator.h"

#include <QStringList>
#include <QTest>

namespace LineChecks
{

inline Value valueAfter(const QString& locale, const QStringList& setup, const QString& line)
{
    const TextCalculator calculator{QLocale(locale)};
    VariableStack stack;
    for (const QString& earlier : setup)
        calculator.calculateResultInText(earlier, stack);
    return calculator.calculateResultInText(line, stack);
}

inline void addLineColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
}

inline void row(const char* name, const QString& line, const QString& expected,
                const QStringList& setup = {}, const char* locale = "en_US")
{
    QTest::newRow(name) << QString::fromLatin1(locale) << setup << line << expected;
}

inline void checkLine()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, setup);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const Value value = valueAfter(locale, setup, line);
    QVERIFY2(ResultText::rawForm(value) == expected,
             qPrintable(QStringLiteral("%1 gives %2 (%3), not %4")
                            .arg(line, ResultText::rawForm(value),
                                 NoResultText::message(value.noResult()), expected)));
}

} // namespace LineChecks
