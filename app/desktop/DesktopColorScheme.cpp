// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcAppearance, "kalo.appearance")

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A portal that is slow to start is read again without a deadline of ours, so its answer
// still arrives, later.
constexpr int patientReadTimeoutMs = -1;

} // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // The whole message comes in: a slot with the signal's own argument types connects only
    // where those types are known by name already, which is not so early in the start.
    if (!m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                       SLOT(_settingChanged(QDBusMessage))))
        qCWarning(lcAppearance, "Can't follow the settings portal: %s",
                  qUtf8Printable(m_bus.lastError().message()));
    m_serviceWatcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceRegistered, this,
            [this] { _read(patientReadTimeoutMs); });
}

DesktopColorScheme::~DesktopColorScheme() = default;

DesktopColorScheme::Scheme DesktopColorScheme::schemeFromValue(const QVariant& value)
{
    QVariant bare = value;
    while (bare.metaType() == QMetaType::fromType<QDBusVariant>())
        bare = qvariant_cast<QDBusVariant>(bare).variant();
    // The portal sends an unsigned 32-bit number; anything else says nothing.
    const QMetaType type = bare.metaType();
    const bool integer =
        type == QMetaType::fromType<uint>() || type == QMetaType::fromType<int>() ||
        type == QMetaType::fromType<uchar>() || type == QMetaType::fromType<qulonglong>() ||
        type == QMetaType::fromType<qlonglong>();
    const qlonglong number = integer ? bare.toLongLong() : -1;
    if (number < NoPreference || number > PreferLight)
        return NoPreference;
    return Scheme(number);
}

void DesktopColorScheme::read()
{
    _read(readTimeoutMs);
}

void DesktopColorScheme::_read(int timeoutMs)
{
    if (!m_bus.isConnected())
        return;
    // A newer question supersedes the one in flight.
    delete m_pending;
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    message << appearanceNamespace << colorSchemeKey;
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMs), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::_answered);
}

void DesktopColorScheme::waitForAnswer()
{
    // The watcher hands the answer over before it returns.
    if (m_pending)
        m_pending->waitForFinished();
}

void DesktopColorScheme::_answered(QDBusPendingCallWatcher* watcher)
{
    if (watcher != m_pending)
        return;
    m_pending = nullptr;
    watcher->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *watcher;
    if (!reply.isError()) {
        _setScheme(schemeFromValue(QVariant::fromValue(reply.value())));
        return;
    }
    const QDBusError error = reply.error();
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout) {
        qCInfo(lcAppearance, "The settings portal is slow to answer; Kalo follows it once it does");
        _read(patientReadTimeoutMs);
        return;
    }
    // No portal, or one without the appearance: the desktop's palette decides.
    qCDebug(lcAppearance, "No colour scheme from the settings portal: %s",
            qUtf8Printable(error.message()));
}

void DesktopColorScheme::_settingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != appearanceNamespace ||
        arguments[1].toString() != colorSchemeKey)
        return;
    // The announcement is the newest word: an older answer still on its way must not undo it.
    delete m_pending;
    m_pending = nullptr;
    _setScheme(schemeFromValue(arguments[2]));
}

void DesktopColorScheme::_setScheme(std::optional<Scheme> scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit changed();
}
