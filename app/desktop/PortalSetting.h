// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// One setting of the desktop as the settings portal (org.freedesktop.portal.Settings) tells it:
// a key of a namespace, read once at the start and followed as the portal announces changes. A
// portal that starts later is read when it comes; one that is slow is waited for without a
// deadline, its answer arriving through changed().
class PortalSetting final : public QObject
{
    Q_OBJECT
public:
    PortalSetting(const QDBusConnection& bus, QString nameSpace, QString key,
                  QObject* parent = nullptr);
    ~PortalSetting() override;

    // Asks the portal; the answer comes later.
    void read();
    // Waits for the answer to the first read, at most readTimeoutMs.
    void waitForAnswer();
    // The value, unwrapped from the variants the portal puts round it; none while no portal
    // has answered with one.
    const std::optional<QVariant>& value() const { return m_value; }

    const QString& nameSpace() const { return m_nameSpace; }
    const QString& key() const { return m_key; }

    // A value bare or inside variants, as Debian 12's portal wraps it.
    static QVariant unwrapped(const QVariant& value);

    static constexpr int readTimeoutMs = 500;

signals:
    void changed();

private slots:
    void _settingChanged(const QDBusMessage& message);

private:
    void _read(int timeoutMs);
    void _answered(QDBusPendingCallWatcher* watcher);
    void _setValue(std::optional<QVariant> value);

    QDBusConnection m_bus;
    QString m_nameSpace;
    QString m_key;
    std::optional<QVariant> m_value;
    QDBusPendingCallWatcher* m_pending = nullptr;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
};
