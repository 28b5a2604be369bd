// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalGlobalShortcut.h"

#include "GlobalHotKey.h"
#include "KeySymbols.h"
#include "portal_globalshortcuts.h"
#include "portal_request.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>

namespace
{

Q_LOGGING_CATEGORY(lcHotKey, "kalo.hotkey")

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString globalShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

using Shortcuts = QList<QPair<QString, QVariantMap>>;

enum PortalResponse : uint { success = 0, cancelled = 1 };

// Unique and hard to guess, as the portal asks, with a prefix of our own.
QString newToken()
{
    return QStringLiteral("kalo%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                        QLatin1Char('0'));
}

// Where the portal puts a request or session named by the token: the caller's unique name
// without its ':' and with '_' for '.'.
QString handleFor(const QDBusConnection& bus, const QString& kind, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(portalPath, kind, sender, token);
}

void closeSession(const QDBusConnection& bus, const QString& session)
{
    bus.asyncCall(QDBusMessage::createMethodCall(portalService, session, sessionInterface,
                                                 QStringLiteral("Close")));
}

// The portal writes the session handle as a string, though an object path is meant.
QString objectPathIn(const QVariant& value)
{
    if (value.canConvert<QDBusObjectPath>() && value.typeId() != QMetaType::QString)
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut(const QDBusConnection& bus, const QString& identifier,
                                           QObject* parent)
    : GlobalKeyBinding(parent), m_bus(bus), m_identifier(identifier)
{
    qDBusRegisterMetaType<QPair<QString, QVariantMap>>();
    qDBusRegisterMetaType<Shortcuts>();
    m_release.setSingleShot(true);
    m_release.setInterval(0);
    connect(&m_release, &QTimer::timeout, this, &PortalGlobalShortcut::_closeSession);
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    _closeSession();
}

QString PortalGlobalShortcut::preferredTrigger(QKeyCombination key)
{
    const std::optional<KeySymbols::Keysym> keysym = KeySymbols::keysymForKey(key.key());
    const QString name = keysym ? KeySymbols::nameOfKeysym(*keysym) : QString();
    if (name.isEmpty())
        return QString();
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    parts << name;
    return parts.join(QLatin1Char('+'));
}

bool PortalGlobalShortcut::registerKey(QKeyCombination key)
{
    if (m_release.isActive()) {
        m_release.stop();
        if (m_boundKey == key) {
            m_key = key;
            return true;
        }
    }
    _closeSession();
    m_key = key;
    if (!m_bus.isConnected()) {
        qCInfo(lcHotKey,
               "No desktop portal offers global shortcuts without a session bus: %s "
               "does nothing",
               qUtf8Printable(_keyText()));
        return false;
    }
    if (!m_portal) {
        m_portal = std::make_unique<OrgFreedesktopPortalGlobalShortcutsInterface>(
            portalService, portalPath, m_bus);
        // Heard from any sender and checked here against the portal that made the session:
        // Qt's own check against the owner of the portal's name lost presses at times.
        m_bus.connect(QString(), portalPath, globalShortcutsInterface, QStringLiteral("Activated"),
                      this, SLOT(_activated(QDBusMessage)));
    }
    _createSession();
    return true;
}

void PortalGlobalShortcut::unregisterKey()
{
    m_key.reset();
    if (!m_session.isEmpty() || m_boundKey)
        m_release.start();
}

void PortalGlobalShortcut::_createSession()
{
    const quint64 generation = ++m_generation;
    m_boundKey = m_key;
    _request(
        [this](const QString& token) {
            return m_portal->CreateSession({{QStringLiteral("handle_token"), token},
                                            {QStringLiteral("session_handle_token"), newToken()}});
        },
        [this](const QDBusError& error) {
            qCInfo(lcHotKey, "No desktop portal offers global shortcuts (%s): %s does nothing",
                   qUtf8Printable(error.message()), qUtf8Printable(_keyText()));
        },
        [this, generation](uint response, const QVariantMap& results) {
            const QString session = objectPathIn(results.value(QStringLiteral("session_handle")));
            if (generation != m_generation) {
                // Released or replaced while the portal made it: nobody wants it any more.
                if (!session.isEmpty())
                    closeSession(m_bus, session);
                return;
            }
            if (response != success || session.isEmpty()) {
                qCWarning(lcHotKey,
                          "The desktop portal made no session for global shortcuts: "
                          "%s does nothing",
                          qUtf8Printable(_keyText()));
                m_boundKey.reset();
                return;
            }
            m_session = session;
            m_bus.connect(portalService, m_session, sessionInterface, QStringLiteral("Closed"),
                          this, SLOT(_sessionClosed()));
            _bindShortcut();
        });
}

void PortalGlobalShortcut::_bindShortcut()
{
    const quint64 generation = m_generation;
    QVariantMap shortcut{{QStringLiteral("description"), tr("Bring Kalo forward")}};
    if (const QString trigger = preferredTrigger(*m_boundKey); !trigger.isEmpty())
        shortcut.insert(QStringLiteral("preferred_trigger"), trigger);
    const Shortcuts shortcuts{{m_identifier, shortcut}};
    _request(
        [this, shortcuts](const QString& token) {
            return m_portal->BindShortcuts(QDBusObjectPath(m_session), shortcuts, QString(),
                                           {{QStringLiteral("handle_token"), token}});
        },
        [this](const QDBusError& error) {
            qCWarning(lcHotKey, "The desktop portal did not bind %s: %s",
                      qUtf8Printable(_keyText()), qUtf8Printable(error.message()));
        },
        [this, generation](uint response, const QVariantMap& results) {
            if (generation != m_generation)
                return;
            if (response == cancelled) {
                qCInfo(lcHotKey, "Binding %s was cancelled on the desktop",
                       qUtf8Printable(_keyText()));
                return;
            }
            if (response != success) {
                qCWarning(lcHotKey, "The desktop did not bind %s", qUtf8Printable(_keyText()));
                return;
            }
            // What the desktop chose, which may not be what was recorded.
            QString trigger;
            for (const auto& [id, properties] :
                 qdbus_cast<Shortcuts>(results.value(QStringLiteral("shortcuts"))))
                if (id == m_identifier)
                    trigger = properties.value(QStringLiteral("trigger_description")).toString();
            qCInfo(lcHotKey, "The desktop binds %s: %s", qUtf8Printable(_keyText()),
                   qUtf8Printable(trigger.isEmpty() ? QStringLiteral("as it chose") : trigger));
        });
}

void PortalGlobalShortcut::_closeSession()
{
    m_release.stop();
    ++m_generation;
    m_boundKey.reset();
    if (m_session.isEmpty())
        return;
    m_bus.disconnect(portalService, m_session, sessionInterface, QStringLiteral("Closed"), this,
                     SLOT(_sessionClosed()));
    closeSession(m_bus, m_session);
    m_session.clear();
}

void PortalGlobalShortcut::_request(
    const std::function<QDBusPendingCall(const QString& token)>& call,
    const std::function<void(const QDBusError&)>& failed, Response response)
{
    const QString token = newToken();
    // Gone once the response is in, which may come before the reply to the call.
    const QPointer<OrgFreedesktopPortalRequestInterface> request =
        new OrgFreedesktopPortalRequestInterface(
            portalService, handleFor(m_bus, QStringLiteral("request"), token), m_bus, this);
    const auto listen = [this, response](OrgFreedesktopPortalRequestInterface* on) {
        connect(on, &OrgFreedesktopPortalRequestInterface::Response, this,
                [on, response](uint code, const QVariantMap& results) {
                    on->deleteLater();
                    response(code, results);
                });
    };
    listen(request);

    auto* watcher = new QDBusPendingCallWatcher(call(token), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, request, failed, listen] {
                watcher->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                if (reply.isError()) {
                    delete request;
                    failed(reply.error());
                    return;
                }
                // The unique name of the portal, the one sender whose presses count.
                m_portalName = reply.reply().service();
                // A portal older than the handle_token names the request its own way.
                const QString handle = reply.value().path();
                if (request && handle != request->path()) {
                    delete request;
                    listen(new OrgFreedesktopPortalRequestInterface(portalService, handle, m_bus,
                                                                    this));
                }
            });
}

void PortalGlobalShortcut::_activated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (m_session.isEmpty() || message.service() != m_portalName || arguments.size() != 4 ||
        message.signature() != QLatin1String("osta{sv}"))
        return;
    if (arguments.at(0).value<QDBusObjectPath>().path() != m_session ||
        arguments.at(1).toString() != m_identifier)
        return;
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(3));
    emit activated(
        ActivationToken(options.value(QStringLiteral("activation_token")).toString(), QString()));
}

void PortalGlobalShortcut::_sessionClosed()
{
    qCInfo(lcHotKey,
           "The desktop portal closed the session of %s: it does nothing until it is "
           "recorded again",
           qUtf8Printable(_keyText()));
    m_bus.disconnect(portalService, m_session, sessionInterface, QStringLiteral("Closed"), this,
                     SLOT(_sessionClosed()));
    m_session.clear();
    m_boundKey.reset();
}

QString PortalGlobalShortcut::_keyText() const
{
    return m_key ? GlobalHotKey::settingFromKey(*m_key) : QString();
}
