// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortalSetting.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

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
    void read() { m_setting.read(); }
    // Waits for the answer to the first read, at most readTimeoutMs. A portal that answers
    // later still counts, through changed().
    void waitForAnswer() { m_setting.waitForAnswer(); }
    // None while no portal has answered.
    std::optional<Scheme> scheme() const;

    // The portal's value, whether bare or inside variants, as Debian 12's portal wraps it.
    static Scheme schemeFromValue(const QVariant& value);

    static constexpr int readTimeoutMs = PortalSetting::readTimeoutMs;

signals:
    void changed();

private:
    PortalSetting m_setting;
};
