// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationData.h"

#include "BulletinFeedConstants.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QTimeZone>

namespace
{

// Words for the error text, as in "title" is a number, not a string. Null and undefined share the
// default branch, but both readers accept those before asking for a description.
QString describeType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("undefined");
    }
}

// Reads the value of one key into *out; false with *error set when it has the wrong type.
bool readText(const QJsonObject& dictionary, QLatin1String key, std::optional<QString>* out,
              QString* error)
{
    // value() gives Undefined for a missing key, so a missing key and a JSON null both end as an
    // absent text, while an empty string stays present.
    const QJsonValue value = dictionary.value(key);
    if (value.isUndefined() || value.isNull()) {
        *out = std::nullopt;
        return true;
    }
    if (!value.isString()) {
        *error = QStringLiteral("\"%1\" is %2, not a string").arg(key, describeType(value));
        return false;
    }
    *out = value.toString();
    return true;
}

// Numbers count by comparison with zero, so 0 is false and 0.5 is true; the string "true" is an
// error. On failure *out keeps its old value.
bool readBoolean(const QJsonObject& dictionary, QLatin1String key, bool* out, QString* error)
{
    const QJsonValue value = dictionary.value(key);
    if (value.isUndefined() || value.isNull()) {
        *out = false;
        return true;
    }
    if (value.isBool()) {
        *out = value.toBool();
        return true;
    }
    if (value.isDouble()) {
        *out = value.toDouble() != 0.0;
        return true;
    }
    *error = QStringLiteral("\"%1\" is %2, not a boolean").arg(key, describeType(value));
    return false;
}

} // namespace

QDateTime NotificationDateFormatter::dateFromString(const QString& text) const
{
    // Parsed by hand rather than with QDateTime::fromString, which reads the fields as local
    // time first and so fails on times that do not exist locally (a daylight-saving gap).
    static const QRegularExpression pattern(
        QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2})\\z"));
    // The pattern checks only the shape: "2024-02-30 10:00" matches and is turned down by QDate
    // below, as hour 24 is by QTime. \z, unlike $, also refuses a trailing line feed.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, QTimeZone::utc());
}

// Converts to UTC before formatting, so 14:30 at +02:00 is written as 12:30. Seconds are dropped,
// as the format has no place for them.
QString NotificationDateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// No key is required: an empty object gives a notice with every text absent and both booleans
// false, so callers must check for what they need.
std::optional<NotificationData>
NotificationData::notificationDataFromDictionary(const QJsonObject& dictionary, QString* error)
{
    QString problem;
    NotificationData data;
    std::optional<QString> url;
    std::optional<QString> date;
    // && stops at the first key of the wrong type, so problem describes that one alone. Address
    // and date go into local strings first because they still need parsing.
    const bool read =
        readText(dictionary, NotificationDataIDKey, &data.m_identifier, &problem) &&
        readText(dictionary, NotificationDataTitleKey, &data.m_title, &problem) &&
        readText(dictionary, NotificationDataMessageKey, &data.m_message, &problem) &&
        readText(dictionary, NotificationDataURLKey, &url, &problem) &&
        readText(dictionary, NotificationDataDateKey, &date, &problem) &&
        readText(dictionary, NotificationDataButtonKey, &data.m_button, &problem) &&
        readBoolean(dictionary, NotificationDataShowAnywayKey, &data.m_showAnyway, &problem) &&
        readBoolean(dictionary, NotificationDataActiveKey, &data.m_active, &problem);
    if (!read) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    // Unlike a wrong JSON type, a malformed address or date does not reject the notice; the field
    // just stays empty or invalid. Only the syntax of the address is checked here, not its scheme.
    if (url) {
        const QUrl parsed(*url, QUrl::StrictMode);
        if (parsed.isValid())
            data.m_url = parsed;
    }
    if (date)
        data.m_date = dateFormatter().dateFromString(*date);
    return data;
}

// The counterpart of notificationDataFromDictionary: absent fields are left out, so they read back
// as absent, and the booleans are written even when false. The address is fully encoded to suit
// the strict parsing on the way back.
QJsonObject NotificationData::dictionary() const
{
    QJsonObject dictionary;
    if (m_identifier)
        dictionary.insert(NotificationDataIDKey, *m_identifier);
    if (m_title)
        dictionary.insert(NotificationDataTitleKey, *m_title);
    if (m_message)
        dictionary.insert(NotificationDataMessageKey, *m_message);
    if (m_button)
        dictionary.insert(NotificationDataButtonKey, *m_button);
    if (!m_url.isEmpty())
        dictionary.insert(NotificationDataURLKey, m_url.toString(QUrl::FullyEncoded));
    if (m_date.isValid())
        dictionary.insert(NotificationDataDateKey, dateFormatter().stringFromDate(m_date));
    dictionary.insert(NotificationDataShowAnywayKey, m_showAnyway);
    dictionary.insert(NotificationDataActiveKey, m_active);
    return dictionary;
}

// The formatter holds no state, so a fresh one for each call costs nothing and needs no sharing.
NotificationDateFormatter NotificationData::dateFormatter()
{
    return {};
}
