// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankReferenceRates.h"

#include "Currency.h"
#include "RateNumber.h"
#include "XmlDocument.h"

#include <libxml/tree.h>

#include <QSet>

#include <vector>

namespace
{

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// The attribute's value; none where the element has no such attribute.
std::optional<QString> attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
    if (!value)
        return std::nullopt;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Every Cube with a day, in document order.
void collectDays(const xmlNode* node, std::vector<const xmlNode*>& days)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (!isElement(child, "Cube"))
            continue;
        if (xmlHasNsProp(child, BAD_CAST "time", nullptr))
            days.push_back(child);
        else
            collectDays(child, days);
    }
}

} // namespace

namespace BankReferenceRates
{

RatesReading read(const QByteArray& data, const QDate& today)
{
    QString parseError;
    const std::optional<XmlDocument> document = XmlDocument::fromData(data, &parseError);
    if (!document)
        return RatesReading::refused(QStringLiteral("not XML: ") + parseError);
    const xmlNode* root = xmlDocGetRootElement(document->get());
    if (!root || !isElement(root, "Envelope"))
        return RatesReading::refused(
            QStringLiteral("not the European Central Bank's reference rates"));
    std::vector<const xmlNode*> days;
    collectDays(root, days);
    if (days.empty())
        return RatesReading::refused(QStringLiteral("no day of reference rates"));

    const xmlNode* latest = nullptr;
    QDate date;
    for (const xmlNode* day : days) {
        const QString text = attribute(day, "time").value_or(QString());
        const QDate parsed = QDate::fromString(text, Qt::ISODate);
        if (!parsed.isValid() || text.size() != 10)
            return RatesReading::refused(
                QStringLiteral("%1 is not a day").arg(RateNumber::quoted(text)));
        if (!latest || parsed > date) {
            latest = day;
            date = parsed;
        }
    }
    if (date > today.addDays(1))
        return RatesReading::refused(
            QStringLiteral("rates of %1, a day still to come").arg(date.toString(Qt::ISODate)));

    auto rates = std::make_shared<ExchangeRates>();
    QSet<std::uint16_t> seen;
    const RateSource source = RateSource::bank(date);
    for (const xmlNode* entry = latest->children; entry; entry = entry->next) {
        if (!isElement(entry, "Cube"))
            continue;
        const std::optional<QString> currencyText = attribute(entry, "currency");
        const std::optional<QString> rateText = attribute(entry, "rate");
        if (!currencyText || !rateText)
            return RatesReading::refused(QStringLiteral("a rate without its currency or number"));
        const std::optional<CurrencyCode> code = CurrencyCode::fromText(*currencyText);
        if (!code || *currencyText != code->text() || !Currency::isKnown(*code) ||
            *code == CurrencyCode::of("EUR"))
            return RatesReading::refused(QStringLiteral("%1 is no currency Kalo knows a rate of")
                                             .arg(RateNumber::quoted(*currencyText)));
        if (seen.contains(code->packed()))
            return RatesReading::refused(QStringLiteral("%1 has two rates").arg(code->text()));
        seen.insert(code->packed());
        QString numberError;
        const std::optional<Decimal> rate = RateNumber::read(*rateText, &numberError);
        if (!rate)
            return RatesReading::refused(
                QStringLiteral("the rate of %1: %2").arg(code->text(), numberError));
        rates->setEuroRate(*code, *rate, source);
    }
    if (seen.isEmpty())
        return RatesReading::refused(QStringLiteral("no rate for any currency"));
    return {rates, QString(), date};
}

} // namespace BankReferenceRates
