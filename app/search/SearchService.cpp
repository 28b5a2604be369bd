// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchService.h"

#include "GnomeSearchProvider.h"
#include "KRunnerRunner.h"
#include "KaloInstance.h"

#include <QClipboard>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcSearch, "kalo.search")

// The shell asks again at every keystroke; a minute without a question is the end of a search.
constexpr std::chrono::milliseconds defaultIdleTimeout{60000};

} // namespace

SearchService::SearchService(const QDBusConnection& bus, const QLocale& locale,
                             int maximumFractionDigits, QObject* parent)
    : QObject(parent), m_bus(bus), m_locale(locale), m_maximumFractionDigits(maximumFractionDigits),
      m_gnome(std::make_unique<GnomeSearchProvider>(*this)),
      m_krunner(std::make_unique<KRunnerRunner>(*this))
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    m_idle.setSingleShot(true);
    m_idle.setInterval(defaultIdleTimeout);
    connect(&m_idle, &QTimer::timeout, this, &SearchService::_idleTimedOut);
}

SearchService::~SearchService()
{
    m_bus.unregisterObject(gnomeObjectPath());
    m_bus.unregisterObject(krunnerObjectPath());
}

QString SearchService::serviceName()
{
    return QStringLiteral("com.quellmark.kalo2.SearchProvider");
}

QString SearchService::gnomeObjectPath()
{
    return QStringLiteral("/com/quellmark/kalo2/SearchProvider");
}

QString SearchService::krunnerObjectPath()
{
    return QStringLiteral("/com/quellmark/kalo2/krunner");
}

bool SearchService::start()
{
    // The objects first, so that whoever sees the name can already call them.
    if (!m_bus.registerObject(gnomeObjectPath(), m_gnome.get(), QDBusConnection::ExportAllSlots) ||
        !m_bus.registerObject(krunnerObjectPath(), m_krunner.get(),
                              QDBusConnection::ExportAllSlots))
        return false;
    if (!m_bus.registerService(serviceName())) {
        qCWarning(lcSearch, "Can't take %s on the session bus: %s", qUtf8Printable(serviceName()),
                  qUtf8Printable(m_bus.lastError().message()));
        return false;
    }
    m_idle.start();
    return true;
}

void SearchService::setIdleTimeout(std::chrono::milliseconds timeout)
{
    m_idle.setInterval(timeout);
    if (m_idle.isActive())
        m_idle.start();
}

std::optional<SearchAnswer> SearchService::answerFor(const QString& line)
{
    _touched();
    return SearchAnswer::answerFor(line, m_locale, m_maximumFractionDigits);
}

void SearchService::copy(const SearchAnswer& answer)
{
    _touched();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qCWarning(lcSearch, "No display to copy to: %s", qUtf8Printable(answer.copied));
        return;
    }
    QGuiApplication::clipboard()->setText(answer.copied);
}

void SearchService::appendToKalo(const QString& line, const QString& startupId)
{
    _touched();
    QDBusMessage message =
        QDBusMessage::createMethodCall(KaloInstance::serviceName(), KaloInstance::objectPath(),
                                       KaloInstance::interfaceName(), QStringLiteral("appendLine"));
    QVariantMap platformData;
    if (!startupId.isEmpty())
        platformData.insert(QStringLiteral("desktop-startup-id"), startupId);
    message << line << platformData;
    // The bus starts Kalo where it does not run; its start is not waited for here.
    message.setAutoStartService(true);
    if (!m_bus.send(message))
        qCWarning(lcSearch, "Can't reach Kalo: %s", qUtf8Printable(m_bus.lastError().message()));
}

void SearchService::_touched()
{
    m_idle.start();
}

void SearchService::_idleTimedOut()
{
    // A copied result lives as long as its owner on X11: wait for another program to take the
    // clipboard.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && QGuiApplication::clipboard()->ownsClipboard()) {
        m_idle.start();
        return;
    }
    emit idle();
}
