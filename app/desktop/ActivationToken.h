// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// What a desktop hands a program it starts or calls forward so that the window the program
// raises may take the focus although the user is busy elsewhere: an xdg-activation token on
// Wayland, a startup-notification id on X11. Either may be empty; a launcher on Wayland often
// hands both. Only text that could be a token is kept: printable, without spaces, not too long.
class ActivationToken
{
public:
    ActivationToken() = default;
    ActivationToken(const QString& xdgActivationToken, const QString& desktopStartupId);

    // XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID. Read before the application object exists:
    // Qt's X11 connection takes DESKTOP_STARTUP_ID out of the environment when it opens.
    static ActivationToken fromEnvironment();

    // The platform data of org.freedesktop.Application's Activate, which carries the two under
    // "activation-token" and "desktop-startup-id"; other keys are ignored.
    static ActivationToken fromPlatformData(const QVariantMap& platformData);
    QVariantMap platformData() const;

    const QString& xdgActivationToken() const { return m_xdgActivationToken; }
    const QString& desktopStartupId() const { return m_desktopStartupId; }
    bool isEmpty() const { return m_xdgActivationToken.isEmpty() && m_desktopStartupId.isEmpty(); }

    friend bool operator==(const ActivationToken&, const ActivationToken&) = default;

private:
    QString m_xdgActivationToken;
    QString m_desktopStartupId;
};

Q_DECLARE_METATYPE(ActivationToken)
