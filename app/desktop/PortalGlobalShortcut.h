// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GlobalKeyBinding.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class OrgFreedesktopPortalGlobalShortcutsInterface;

// The global key on Wayland, where no program sees keys meant for another: the desktop portal's
// GlobalShortcuts binds one shortcut in a session of its own, with the recorded combination as
// the trigger Kalo would like, and says when it is pressed. The desktop may ask the user first,
// and may bind another combination. A session binds once, so another combination takes a new
// session; releasing and at once registering the same combination again keeps the session, so
// that re-applying unchanged preferences never asks the user again.
class PortalGlobalShortcut final : public GlobalKeyBinding
{
    Q_OBJECT
public:
    // identifier: the shortcut's name within Kalo's session.
    PortalGlobalShortcut(const QDBusConnection& bus, const QString& identifier,
                         QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    // True once the portal is asked; what it answers is logged: one line where no portal
    // offers global shortcuts, as where no window system does.
    bool registerKey(QKeyCombination key) override;
    void unregisterKey() override;

    // The session holding the shortcut; empty until the portal has made one.
    QString sessionHandle() const { return m_session; }

    // The combination as the desktop's shortcut portal writes a trigger: modifiers
    // CTRL, ALT, SHIFT and LOGO and the key's xkbcommon name, joined by "+", as "CTRL+ALT+K".
    // Empty for a key without such a name.
    static QString preferredTrigger(QKeyCombination key);

private slots:
    void _sessionClosed();
    void _activated(const QDBusMessage& message);

private:
    using Response = std::function<void(uint response, const QVariantMap& results)>;

    void _createSession();
    void _bindShortcut();
    void _closeSession();
    // Listens for the Response of the request that the call makes, before the call goes out so
    // that no answer is missed; `call` is given the handle_token naming the request.
    void _request(const std::function<QDBusPendingCall(const QString& token)>& call,
                  const std::function<void(const QDBusError&)>& failed, Response response);
    QString _keyText() const;

    QDBusConnection m_bus;
    QString m_identifier;
    std::unique_ptr<OrgFreedesktopPortalGlobalShortcutsInterface> m_portal;
    // The combination wanted, and the one asked for in the session.
    std::optional<QKeyCombination> m_key;
    std::optional<QKeyCombination> m_boundKey;
    QString m_session;
    // Who answered the calls: the portal's unique name on the bus.
    QString m_portalName;
    // Counts the sessions begun; answers about an earlier one are not for the present.
    quint64 m_generation = 0;
    // A release waits for the end of the present event, in case the same combination is
    // registered again at once.
    QTimer m_release;
};
