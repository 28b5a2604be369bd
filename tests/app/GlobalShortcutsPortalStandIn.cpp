// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlobalShortcutsPortalStandIn.h"

#include "portal_globalshortcuts_adaptor.h"
#include "portal_request_adaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDateTime>
#include <QTimer>

namespace
{

// Answers the portal's D-Bus calls and lets a test play the user and the desktop. CreateSession,
// BindShortcuts and ListShortcuts each return a request path through _respond, and the outcome
// follows as that request's Response. CreateSession adds to m_sessions and BindShortcuts fills in
// the entry there, which a test reads back and hands to press. The object can be reached only
// after start, and a response code has to be set before the call it is meant for.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

// Emits no Closed. The object stays on the bus and in m_sessions; only openSessions leaves it out.
void PortalSessionStandIn::Close()
{
    m_closed = true;
}

// The flag is set first, so a slot run by the signal already sees the session as closed.
void PortalSessionStandIn::closeFromTheDesktop()
{
    m_closed = true;
    emit Closed({});
}

GlobalShortcutsPortalStandIn::GlobalShortcutsPortalStandIn(const QDBusConnection& bus,
                                                           bool offersGlobalShortcuts)
    : m_bus(bus), m_offersGlobalShortcuts(offersGlobalShortcuts)
{
    // Qt D-Bus can marshal the shortcut list only once both the pair and the list are registered.
    qDBusRegisterMetaType<QPair<QString, QVariantMap>>();
    qDBusRegisterMetaType<PortalShortcuts>();
    // ExportAdaptors publishes the adaptors that are children of this object; without this one,
    // start still takes the name.
    if (m_offersGlobalShortcuts)
        new GlobalShortcutsAdaptor(this);
}

// The request and session paths lie below portalPath, so UnregisterTree takes them off the bus
// too.
GlobalShortcutsPortalStandIn::~GlobalShortcutsPortalStandIn()
{
    m_bus.unregisterService(portalService);
    m_bus.unregisterObject(portalPath, QDBusConnection::UnregisterTree);
}

bool GlobalShortcutsPortalStandIn::start()
{
    // The object comes before the name, so a program that waits for the name finds the object in
    // place.
    return m_bus.registerObject(portalPath, this, QDBusConnection::ExportAdaptors) &&
           m_bus.registerService(portalService);
}

QList<GlobalShortcutsPortalStandIn::Session> GlobalShortcutsPortalStandIn::openSessions() const
{
    QList<Session> open;
    // The entries are copies: they share the session object, but a later BindShortcuts does not
    // show in their bound list.
    for (const Session& session : m_sessions)
        if (!session.object->isClosed())
            open.append(session);
    return open;
}

QString GlobalShortcutsPortalStandIn::preferredTrigger(const Session& session) const
{
    // Two or more shortcuts give an empty string as well, not the first one's trigger.
    if (!session.bound || session.bound->size() != 1)
        return QString();
    return session.bound->first().second.value(QStringLiteral("preferred_trigger")).toString();
}

void GlobalShortcutsPortalStandIn::press(const Session& session, const QString& shortcutId,
                                         const QVariantMap& options)
{
    // Neither the bound ids nor the closed state are checked; the test decides what is sent.
    emit Activated(QDBusObjectPath(session.handle), shortcutId,
                   qulonglong(QDateTime::currentMSecsSinceEpoch()), options);
}

QString GlobalShortcutsPortalStandIn::_callerElement() const
{
    // ":1.42" becomes "1_42", since a path element may hold neither colon nor dot. message() is
    // valid only while a D-Bus call is handled.
    QString caller = message().service().mid(1);
    caller.replace(QLatin1Char('.'), QLatin1Char('_'));
    return caller;
}

QDBusObjectPath GlobalShortcutsPortalStandIn::_respond(const QVariantMap& options, uint response,
                                                       const QVariantMap& results)
{
    // Caller ":1.42" with the token "t1" gets ".../request/1_42/t1", a path it can work out and
    // listen on before it calls.
    const QString path = QStringLiteral("%1/request/%2/%3")
                             .arg(portalPath, _callerElement(),
                                  options.value(QStringLiteral("handle_token")).toString());
    auto* request = new PortalRequestStandIn(this);
    new RequestAdaptor(request);
    m_bus.registerObject(path, request, QDBusConnection::ExportAdaptors);
    // After the reply, which goes out when the call returns. The request stays on the bus
    // until the portal ends: Qt relays an adaptor's signal later, from the bus's own thread,
    // and drops it when the object has left the bus by then.
    QTimer::singleShot(0, request,
                       [request, response, results] { emit request->Response(response, results); });
    return QDBusObjectPath(path);
}

QDBusObjectPath GlobalShortcutsPortalStandIn::CreateSession(const QVariantMap& options)
{
    Session session;
    session.handle = QStringLiteral("%1/session/%2/%3")
                         .arg(portalPath, _callerElement(),
                              options.value(QStringLiteral("session_handle_token")).toString());
    session.owner = message().service();
    session.object = new PortalSessionStandIn(this);
    // With any other code the session is neither exported nor listed, though the results still
    // carry its handle.
    if (m_createSessionResponse == 0) {
        m_bus.registerObject(session.handle, session.object,
                             QDBusConnection::ExportScriptableContents);
        m_sessions.append(session);
    }
    // As xdg-desktop-portal writes it: a string, not an object path.
    return _respond(options, m_createSessionResponse,
                    {{QStringLiteral("session_handle"), session.handle}});
}

QDBusObjectPath GlobalShortcutsPortalStandIn::BindShortcuts(const QDBusObjectPath& session_handle,
                                                            const PortalShortcuts& shortcuts,
                                                            const QString&,
                                                            const QVariantMap& options)
{
    PortalShortcuts described;
    // The owner has to match too. A handle that is unknown or another program's binds nothing, and
    // the answer then lists no shortcuts.
    for (Session& session : m_sessions)
        if (session.handle == session_handle.path() && session.owner == message().service()) {
            // Replaces an earlier binding, and is stored whatever m_bindResponse says, so a test
            // can see what was asked for even when the answer is a refusal.
            session.bound = shortcuts;
            for (const auto& [id, properties] : shortcuts)
                described.append({id,
                                  {{QStringLiteral("description"), properties.value("description")},
                                   {QStringLiteral("trigger_description"),
                                    properties.value(QStringLiteral("preferred_trigger"))}}});
        }
    return _respond(options, m_bindResponse,
                    {{QStringLiteral("shortcuts"), QVariant::fromValue(described)}});
}

QDBusObjectPath GlobalShortcutsPortalStandIn::ListShortcuts(const QDBusObjectPath&,
                                                            const QVariantMap& options)
{
    // Code 2 with no results, whatever was bound.
    return _respond(options, 2, {});
}
