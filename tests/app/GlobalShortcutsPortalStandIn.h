// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A desktop portal of the tests' own on their private session bus: it owns
// "org.freedesktop.portal.Desktop" and answers GlobalShortcuts the way xdg-desktop-portal does.
// Every call gets a request object under the caller's name, named by its handle_token, whose
// Response follows the call's reply; sessions live under the caller's name too. The interface
// is the one the portal's own description declares (the adaptors are generated from it).
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

using PortalShortcuts = QList<QPair<QString, QVariantMap>>;

// One request object: its Response is all a caller hears of it.
class PortalRequestStandIn : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void Close() {}

signals:
    void Response(uint response, const QVariantMap& results);
};

// One session; the caller may close it, and the tests may close it as the desktop would.
class PortalSessionStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    using QObject::QObject;
    bool isClosed() const { return m_closed; }
    void closeFromTheDesktop();

public slots:
    Q_SCRIPTABLE void Close();

signals:
    Q_SCRIPTABLE void Closed(const QVariantMap& details);

private:
    bool m_closed = false;
};

class GlobalShortcutsPortalStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(uint version READ version)
public:
    struct Session {
        QString handle;
        // The unique bus name of the program that asked for it.
        QString owner;
        PortalSessionStandIn* object = nullptr;
        // What BindShortcuts was given; none before the call.
        std::optional<PortalShortcuts> bound;
    };

    // offersGlobalShortcuts false: a portal that owns its name but has no GlobalShortcuts, as
    // xdg-desktop-portal where no backend implements it.
    explicit GlobalShortcutsPortalStandIn(const QDBusConnection& bus,
                                          bool offersGlobalShortcuts = true);
    ~GlobalShortcutsPortalStandIn() override;

    // Owns the portal's name on the bus; false when it cannot.
    bool start();

    // The codes the Responses carry: 0 success, 1 cancelled by the user, 2 other.
    void setCreateSessionResponse(uint response) { m_createSessionResponse = response; }
    void setBindResponse(uint response) { m_bindResponse = response; }

    const QList<Session>& sessions() const { return m_sessions; }
    // Sessions neither closed by their owner nor by the desktop.
    QList<Session> openSessions() const;
    // The trigger the program would like for its one bound shortcut; empty without one.
    QString preferredTrigger(const Session& session) const;

    // The user pressed the shortcut: Activated for the session, with the options given.
    void press(const Session& session, const QString& shortcutId, const QVariantMap& options = {});

    uint version() const { return 1; }

    // GlobalShortcuts, as the adaptor passes it on.
    QDBusObjectPath CreateSession(const QVariantMap& options);
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session_handle,
                                  const PortalShortcuts& shortcuts, const QString& parent_window,
                                  const QVariantMap& options);
    QDBusObjectPath ListShortcuts(const QDBusObjectPath& session_handle,
                                  const QVariantMap& options);

signals:
    void Activated(const QDBusObjectPath& session_handle, const QString& shortcut_id,
                   qulonglong timestamp, const QVariantMap& options);
    void Deactivated(const QDBusObjectPath& session_handle, const QString& shortcut_id,
                     qulonglong timestamp, const QVariantMap& options);
    void ShortcutsChanged(const QDBusObjectPath& session_handle, const PortalShortcuts& shortcuts);

private:
    // The caller's unique name as a path element, as the portal writes it.
    QString _callerElement() const;
    // A request object for the call, answered once the call's reply is out.
    QDBusObjectPath _respond(const QVariantMap& options, uint response, const QVariantMap& results);

    QDBusConnection m_bus;
    bool m_offersGlobalShortcuts;
    uint m_createSessionResponse = 0;
    uint m_bindResponse = 0;
    QList<Session> m_sessions;
};
