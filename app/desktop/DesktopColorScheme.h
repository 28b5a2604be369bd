// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QDBusMessage;

// The desktop's wish for a light or a dark look, as the settings portal tells it: the key
// "color-scheme" of the namespace "org.freedesktop.appearance", read once at the start and
// followed as the portal announces changes. A portal that starts later is read when it comes.
class DesktopColorScheme final : public QObject
{
    Q_OBJECT
public:
    // The portal's values; any other counts as no preference.
    enum Scheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };
    Q_ENUM(Scheme)

    explicit DesktopColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopColorScheme() override;

    // Asks the portal; the answer comes later.
    void read();
    // Waits for the answer to the first read, at most readTimeoutMs. A portal that answers
    // later still counts, through changed().
    void waitForAnswer();
    // None while no portal has answered.
    std::optional<Scheme> scheme() const { return m_scheme; }

    // The portal's value, whether bare or inside variants, as Debian 12's portal wraps it.
    static Scheme schemeFromValue(const QVariant& value);

    static constexpr int readTimeoutMs = 500;

signals:
    void changed();

private slots:
    void _settingChanged(const QDBusMessage& message);

private:
    void _read(int timeoutMs);
    void _answered(QDBusPendingCallWatcher* watcher);
    void _setScheme(std::optional<Scheme> scheme);

    QDBusConnection m_bus;
    std::optional<Scheme> m_scheme;
    QDBusPendingCallWatcher* m_pending = nullptr;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
};
