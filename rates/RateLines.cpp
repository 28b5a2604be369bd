// SPDX-License-Identifier: GPL-3.0-or-later
#include "RateLines.h"

#include "Currency.h"
#include "RateNumber.h"

#include <QSet>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>

namespace
{

struct Side {
    Decimal amount = Decimal::one();
    CurrencyCode currency;
};

// "1 USD", "USD", "0.92 EUR"; none with the reason in `error`.
std::optional<Side> readSide(QStringView text, QString* error)
{
    const QList<QStringView> words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2) {
        *error = QStringLiteral("%1 is not an amount and a currency").arg(RateNumber::quoted(text));
        return std::nullopt;
    }
    Side side;
    if (words.size() == 2) {
        const std::optional<Decimal> amount = RateNumber::read(words.front(), error);
        if (!amount)
            return std::nullopt;
        side.amount = *amount;
    }
    const std::optional<CurrencyCode> code = CurrencyCode::fromText(words.back());
    if (!code || !Currency::isKnown(*code)) {
        *error =
            QStringLiteral("%1 is no currency Kalo knows").arg(RateNumber::quoted(words.back()));
        return std::nullopt;
    }
    side.currency = *code;
    return side;
}

// The two currencies of a rate, either way round.
std::uint32_t pairKey(CurrencyCode a, CurrencyCode b)
{
    const std::uint16_t low = std::min(a.packed(), b.packed());
    const std::uint16_t high = std::max(a.packed(), b.packed());
    return std::uint32_t(low) << 16 | high;
}

} // namespace

namespace RateLines
{

RatesReading read(const QByteArray& data, const QString& fileName)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (decoder.hasError() || text.contains(QChar(0)))
        return RatesReading::refused(QStringLiteral("not text in UTF-8"));

    auto rates = std::make_shared<ExchangeRates>();
    QSet<std::uint32_t> pairs;
    int lineNumber = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        const QString blanksAsSpaces = line.toString().replace(u'\t', u' ').replace(u'\r', u' ');
        const QStringView content = QStringView(blanksAsSpaces).trimmed();
        if (content.isEmpty() || content.startsWith(u'#'))
            continue;
        const auto refuse = [&](const QString& why) {
            return RatesReading::refused(QStringLiteral("line %1: %2").arg(lineNumber).arg(why));
        };
        const qsizetype equals = content.indexOf(u'=');
        if (equals < 0 || content.indexOf(u'=', equals + 1) >= 0)
            return refuse(QStringLiteral("%1 is not a rate such as 1 USD = 0.92 EUR")
                              .arg(RateNumber::quoted(content)));
        QString error;
        const std::optional<Side> from = readSide(content.first(equals), &error);
        const std::optional<Side> to =
            from ? readSide(content.sliced(equals + 1), &error) : std::nullopt;
        if (!from || !to)
            return refuse(error);
        if (from->currency == to->currency)
            return refuse(QStringLiteral("%1 on both sides").arg(from->currency.text()));
        const std::uint32_t key = pairKey(from->currency, to->currency);
        if (pairs.contains(key))
            return refuse(QStringLiteral("a second rate between %1 and %2")
                              .arg(from->currency.text(), to->currency.text()));
        pairs.insert(key);
        rates->setRate(from->amount, from->currency, to->amount, to->currency,
                       RateSource::ratesFile(fileName, lineNumber));
    }
    if (pairs.isEmpty())
        return RatesReading::refused(QStringLiteral("no rate in it"));
    return {rates, QString(), QDate()};
}

} // namespace RateLines
