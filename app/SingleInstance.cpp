#include "SingleInstance.h"

#include "KaloInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcInstance, "kalo.app")

// A hung owner must not keep the second launch waiting for the bus's own 25 seconds.
constexpr int activateTimeoutMs = 5000;
// The login launcher holds the lock for a moment while it looks; that is not a rival.
constexpr int lockWaitMs = 500;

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

bool SingleInstance::claim()
{
    if (m_owner)
        return true;
    if (m_bus.isConnected()) {
        // The owner may quit between our failed claim and our call: then claim once more.
        for (int attempt = 0; attempt < 2 && !m_ownsName; ++attempt) {
            if (_registerName())
                break;
            if (_activateOwner())
                return false;
        }
        // Neither the name nor its owner: the lock alone decides.
    }
    if (!m_lock->tryLock(lockWaitMs)) {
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

void SingleInstance::activate()
{
    if (m_activateRequested)
        m_activateRequested();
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

bool SingleInstance::_activateOwner()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(KaloInstance::serviceName(), KaloInstance::objectPath(),
                                       KaloInstance::interfaceName(), QStringLiteral("activate"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, activateTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
