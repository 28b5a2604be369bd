// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoneyText.h"

#include "IcuLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace
{

// The date as the locale writes it in full, without the weekday: "January 3, 2025",
// "3. Januar 2025".
QString longDate(const QDate& date, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(
        icu::DateFormat::kLong, IcuLocale::fromQLocale(locale)));
    if (!format)
        return date.toString(Qt::ISODate);
    format->adoptTimeZone(icu::TimeZone::createTimeZone(u"GMT"));
    const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
    icu::UnicodeString text;
    format->format(UDate(noon.toMSecsSinceEpoch()), text, status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

namespace MoneyText
{

QString noRate(CurrencyCode from, CurrencyCode to, RateAdvice advice)
{
    switch (advice) {
    case RateAdvice::Preferences:
        return QCoreApplication::translate(
                   "MoneyText",
                   "no rate for %1 to %2: add a line 1 %1 = … %2, or turn on exchange rates in "
                   "Preferences")
            .arg(from.text(), to.text());
    case RateAdvice::RatesOption:
        return QCoreApplication::translate(
                   "MoneyText",
                   "no rate for %1 to %2: add a line 1 %1 = … %2, or give a file of rates with "
                   "--rates")
            .arg(from.text(), to.text());
    }
    return QString();
}

QString ambiguousSymbol(const QString& symbol, std::span<const CurrencyCode> candidates,
                        const QLocale& locale)
{
    QStringList codes;
    for (const CurrencyCode code : candidates)
        codes.append(code.text());
    return QCoreApplication::translate("MoneyText",
                                       "“%1” may be %2: write the code of the one you mean")
        .arg(symbol, locale.createSeparatedList(codes));
}

QString source(const RateSource& source, const QLocale& locale)
{
    switch (source.kind) {
    case RateSource::Kind::Bank:
        return QCoreApplication::translate("MoneyText",
                                           "European Central Bank reference rates of %1")
            .arg(longDate(source.date, locale));
    case RateSource::Kind::RatesFile:
        return QCoreApplication::translate("MoneyText", "the rate on line %1 of %2")
            .arg(source.line)
            .arg(source.name);
    case RateSource::Kind::Document:
        return QCoreApplication::translate("MoneyText", "the rate on line %1").arg(source.line);
    case RateSource::Kind::FixedEuro:
        return QCoreApplication::translate("MoneyText", "the fixed euro conversion rate since %1")
            .arg(longDate(source.date, locale));
    }
    return QString();
}

QString sources(const Conversion& conversion, const QLocale& locale)
{
    QStringList parts;
    for (const RateSource& each : conversion.sources) {
        const QString part = source(each, locale);
        if (!parts.contains(part))
            parts.append(part);
    }
    if (parts.isEmpty())
        return QString();
    QString sentence = locale.createSeparatedList(parts);
    sentence[0] = sentence[0].toUpper();
    return sentence;
}

QString age(const Conversion& conversion, const QDate& today)
{
    if (!ExchangeRates::isOlderThanAWeek(conversion, today))
        return QString();
    qint64 days = 0;
    for (const RateSource& each : conversion.sources) {
        if (ExchangeRates::isOlderThanAWeek(each, today))
            days = std::max(days, each.date.daysTo(today));
    }
    // Always more than seven: no singular to tell apart.
    return QCoreApplication::translate("MoneyText", "These rates are %1 days old.").arg(days);
}

} // namespace MoneyText
