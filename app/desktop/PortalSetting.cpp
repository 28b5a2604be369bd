// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcPortalSetting, "kalo.appearance")

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

// A portal that is slow to start is read again without a deadline of ours, so its answer
// still arrives, later.
constexpr int patientReadTimeoutMs = -1;

} // namespace

PortalSetting::PortalSetting(const QDBusConnection& bus, QString nameSpace, QString key,
                             QObject* parent)
    : QObject(parent), m_bus(bus), m_nameSpace(std::move(nameSpace)), m_key(std::move(key))
{
    if (!m_bus.isConnected())
        return;
    // The whole message comes in: a slot with the signal's own argument types connects only
    // where those types are known by name already, which is not so early in the start.
    if (!m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                       SLOT(_settingChanged(QDBusMessage))))
        qCWarning(lcPortalSetting, "Can't follow the settings portal: %s",
                  qUtf8Printable(m_bus.lastError().message()));
    m_serviceWatcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceRegistered, this,
            [this] { _read(patientReadTimeoutMs); });
}

PortalSetting::~PortalSetting() = default;

QVariant PortalSetting::unwrapped(const QVariant& value)
{
    QVariant bare = value;
    while (bare.metaType() == QMetaType::fromType<QDBusVariant>())
        bare = qvariant_cast<QDBusVariant>(bare).variant();
    return bare;
}

void PortalSetting::read()
{
    _read(readTimeoutMs);
}

void PortalSetting::_read(int timeoutMs)
{
    if (!m_bus.isConnected())
        return;
    // A newer question supersedes the one in flight.
    delete m_pending;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    message << m_nameSpace << m_key;
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMs), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &PortalSetting::_answered);
}

void PortalSetting::waitForAnswer()
{
    // The watcher hands the answer over before it returns.
    if (m_pending)
        m_pending->waitForFinished();
}

void PortalSetting::_answered(QDBusPendingCallWatcher* watcher)
{
    if (watcher != m_pending)
        return;
    m_pending = nullptr;
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (!reply.isError()) {
        _setValue(unwrapped(QVariant::fromValue(reply.value())));
        return;
    }
    const QDBusError error = reply.error();
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout) {
        qCInfo(lcPortalSetting,
               "The settings portal is slow to answer for %s; Kalo follows it "
               "once it does",
               qUtf8Printable(m_key));
        _read(patientReadTimeoutMs);
        return;
    }
    // No portal, or one without this setting: the caller's own default holds.
    qCDebug(lcPortalSetting, "No %s from the settings portal: %s", qUtf8Printable(m_key),
            qUtf8Printable(error.message()));
}

void PortalSetting::_settingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != m_nameSpace ||
        arguments[1].toString() != m_key)
        return;
    // The announcement is the newest word: an older answer still on its way must not undo it.
    delete m_pending;
    m_pending = nullptr;
    _setValue(unwrapped(arguments[2]));
}

void PortalSetting::_setValue(std::optional<QVariant> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
    emit changed();
}
