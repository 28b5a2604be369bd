// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// Reads and writes the feed's dates: "yyyy-MM-dd HH:mm", always GMT and the Gregorian
// calendar, whatever the user's time zone, locale or calendar.
class BULLETINFEED_EXPORT NotificationDateFormatter
{
public:
    // An invalid QDateTime when the text does not have exactly that form or names no real
    // date and time.
    QDateTime dateFromString(const QString& text) const;
    QString stringFromDate(const QDateTime& date) const;
};

// One notice of the feed. Texts are absent (std::nullopt) when the feed left them out; an
// absent address is an empty QUrl and an absent date an invalid QDateTime.
class BULLETINFEED_EXPORT NotificationData
{
public:
    // Reads one feed object. A value of the wrong JSON type makes the whole notice unreadable:
    // the result is empty and *error (when given) says which key held what. JSON null counts
    // as a missing key. Booleans accept true/false and numbers (non-zero is true).
    static std::optional<NotificationData>
    notificationDataFromDictionary(const QJsonObject& dictionary, QString* error = nullptr);
    QJsonObject dictionary() const;
    static NotificationDateFormatter dateFormatter();

    const std::optional<QString>& identifier() const { return m_identifier; }
    void setIdentifier(const std::optional<QString>& identifier) { m_identifier = identifier; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    const std::optional<QString>& title() const { return m_title; }
    void setTitle(const std::optional<QString>& title) { m_title = title; }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message) { m_message = message; }
    const QUrl& url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    const std::optional<QString>& button() const { return m_button; }
    void setButton(const std::optional<QString>& button) { m_button = button; }
    bool showAnyway() const { return m_showAnyway; }
    void setShowAnyway(bool showAnyway) { m_showAnyway = showAnyway; }

private:
    std::optional<QString> m_identifier;
    bool m_active = false;
    std::optional<QString> m_title;
    std::optional<QString> m_message;
    QUrl m_url;
    QDateTime m_date;
    std::optional<QString> m_button;
    bool m_showAnyway = false;
};
