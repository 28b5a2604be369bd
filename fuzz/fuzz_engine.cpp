// SPDX-License-Identifier: GPL-3.0-or-later
// The engine: any bytes as a document, its first byte choosing the locale, evaluated line by
// line as the editor's engine does, with the variables and the running total of the lines
// above. No input may crash it or hang it; every result must be what the result column can
// show and must read back as itself; every line without one has a reason or is no
// calculation; the editor's tokens stand in order inside their line.
#include "LineLexer.h"
#include "ResultText.h"
#include "RowEvaluator.h"
#include "TextCalculator.h"
#include "Unit.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail(const char* what, const QString& line)
{
    std::fprintf(stderr, "check failed: %s\nline: %s\n", what, line.toUtf8().constData());
    std::abort();
}

#define ENGINE_CHECK(condition, line)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail(#condition, line);                                                                \
    } while (false)

const QLocale& localeFor(std::uint8_t choice)
{
    static const QLocale locales[] = {
        QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("fr_FR")), QLocale(QStringLiteral("de_CH")),
        QLocale(QStringLiteral("ar_EG")), QLocale(QStringLiteral("hi_IN")),
        QLocale(QStringLiteral("en_IN")), QLocale(QStringLiteral("fa_IR")),
        QLocale(QStringLiteral("sv_SE")), QLocale::c()};
    return locales[choice % std::size(locales)];
}

// Tokens lie inside their line, in order, never overlapping, never empty.
void checkTokens(const QString& line, const QLocale& locale)
{
    LexedLine lexed;
    TextCalculator(locale).tokenize(line, lexed);
    std::int32_t end = 0;
    for (const Token& token : lexed.tokens) {
        ENGINE_CHECK(token.length > 0 && token.start >= end && token.end() <= line.size(), line);
        end = token.end();
    }
}

// What a result is written as, in every form, and that its every digit reads back.
void checkResult(const Value& value, const QString& line, const QLocale& locale)
{
    for (const int digits : {0, 2, 20}) {
        const ResultText resultText(locale, digits);
        ENGINE_CHECK(resultText.shownForm(value).has_value(), line);
        ENGINE_CHECK(!resultText.copyForm(value).isEmpty(), line);
    }
    const QString raw = ResultText::rawForm(value);
    const Value again = TextCalculator(QLocale::c()).calculateResultInText(raw);
    // The same magnitude in the same unit: a difference of temperatures reads back as a
    // temperature, a number shown in a base as the number.
    const bool same =
        again.magnitude() == value.magnitude() &&
        Units::asAbsolute(again.unit()) == Units::asAbsolute(value.unit()) &&
        (again.kind() == value.kind() || (value.kind() == ValueKind::Based && again.isNumber()));
    ENGINE_CHECK(same, line + QStringLiteral(" gave ") + raw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = localeFor(data[0]);
    const QString document =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    RowEvaluator rows(document, locale, QStringLiteral("total"));
    while (!rows.atEnd()) {
        const Value value = rows.next();
        const QString line = rows.rowText().toString();
        checkTokens(line, locale);
        if (value)
            checkResult(value, line, locale);
        else
            ENGINE_CHECK(value.reason() != NoResultReason::Cancelled, line);
        ENGINE_CHECK(NoResultText::message(value.noResult()).isEmpty() ==
                         (value || value.reason() == NoResultReason::None),
                     line);
    }
    return 0;
}
