// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "KaloInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QThread>

namespace
{

Q_LOGGING_CATEGORY(lcInstance, "kalo.app")

// How long a launch waits for a Kalo that is ending (saving the document, or a mode switch
// handing over) before it counts as running. Also the bound on asking a hung owner to come
// forward, instead of the bus's own 25 seconds.
constexpr int predecessorWaitMs = 5000;
// Between two attempts on a name whose owner neither answers nor lets go.
constexpr int retryPauseMs = 50;

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(QDBusConnection::sessionBus(), KaloInstance::defaultLockFilePath(), parent)
{
}

SingleInstance::SingleInstance(const QDBusConnection& bus, const QString& lockFilePath,
                               QObject* parent)
    : QObject(parent), m_bus(bus), m_lock(std::make_unique<QLockFile>(lockFilePath))
{
    // Kalo runs for days: only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::claim(const ActivationToken& launchToken, Request request)
{
    if (m_owner)
        return true;
    const QDeadlineTimer deadline(predecessorWaitMs);
    if (m_bus.isConnected()) {
        // An owner that does not answer is ending, or hung: the name comes free with its end.
        while (!_registerName()) {
            if (_activateOwner(launchToken, request, deadline))
                return false;
            if (deadline.hasExpired())
                break;
            QThread::msleep(retryPauseMs);
        }
        // Neither the name nor its owner: the lock alone decides.
    }
    // Held by a Kalo that is saving on its way out, by the login launcher for a moment while it
    // looks, or by a Kalo out of reach of this bus; only the last one outlasts the wait.
    if (!m_lock->tryLock(int(qMax<qint64>(0, deadline.remainingTime())))) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString hostName;
            QString appName;
            m_lock->getLockInfo(&pid, &hostName, &appName);
            qCWarning(lcInstance,
                      "Kalo already runs as process %lld, out of reach of this session bus",
                      static_cast<long long>(pid));
            _unregisterName();
            return false;
        }
        // A lock that cannot even be written must not keep Kalo from starting.
        qCWarning(lcInstance, "Can't write to %s", qUtf8Printable(m_lock->fileName()));
    }
    m_owner = true;
    return true;
}

void SingleInstance::release()
{
    _unregisterName();
    if (m_lock->isLocked())
        m_lock->unlock();
    m_owner = false;
}

void SingleInstance::releaseName()
{
    _unregisterName();
}

void SingleInstance::activate()
{
    activateWithPlatformData({});
}

void SingleInstance::activateWithPlatformData(const QVariantMap& platformData)
{
    if (m_activateRequested)
        m_activateRequested(ActivationToken::fromPlatformData(platformData));
}

void SingleInstance::hotKey(const QVariantMap& platformData)
{
    // A Kalo that answers to nothing but coming forward still comes forward.
    if (m_hotKeyRequested)
        m_hotKeyRequested(ActivationToken::fromPlatformData(platformData));
    else
        activateWithPlatformData(platformData);
}

void SingleInstance::appendLine(const QString& line, const QVariantMap& platformData)
{
    if (m_appendRequested)
        m_appendRequested(line, ActivationToken::fromPlatformData(platformData));
}

bool SingleInstance::_registerName()
{
    // The object first, so that whoever sees the name can already call it.
    if (!m_bus.registerObject(KaloInstance::objectPath(), this,
                              QDBusConnection::ExportScriptableSlots))
        return false;
    const auto reply = m_bus.interface()->registerService(
        KaloInstance::serviceName(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    m_ownsName = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!m_ownsName)
        m_bus.unregisterObject(KaloInstance::objectPath());
    return m_ownsName;
}

void SingleInstance::_unregisterName()
{
    if (!m_ownsName)
        return;
    m_bus.interface()->unregisterService(KaloInstance::serviceName());
    m_bus.unregisterObject(KaloInstance::objectPath());
    m_ownsName = false;
}

bool SingleInstance::_activateOwner(const ActivationToken& launchToken, Request request,
                                    const QDeadlineTimer& deadline)
{
    const auto call = [&](const QString& method, const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(KaloInstance::serviceName(), KaloInstance::objectPath(),
                                           KaloInstance::interfaceName(), method);
        message.setArguments(arguments);
        // Only a Kalo that runs: the bus would start another to answer.
        message.setAutoStartService(false);
        return m_bus.call(message, QDBus::Block, int(qMax<qint64>(1, deadline.remainingTime())));
    };
    QDBusMessage reply;
    if (request == Request::HotKey) {
        reply = call(QStringLiteral("hotKey"), {QVariant::fromValue(launchToken.platformData())});
        if (reply.type() == QDBusMessage::ReplyMessage ||
            reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return reply.type() == QDBusMessage::ReplyMessage;
    }
    if (!launchToken.isEmpty()) {
        reply = call(QStringLiteral("activateWithPlatformData"),
                     {QVariant::fromValue(launchToken.platformData())});
        // A Kalo from before tokens still comes forward, only without the token.
        if (reply.type() == QDBusMessage::ErrorMessage &&
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            reply = call(QStringLiteral("activate"), {});
    } else {
        reply = call(QStringLiteral("activate"), {});
    }
    return reply.type() == QDBusMessage::ReplyMessage;
}
