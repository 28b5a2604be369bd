// SPDX-License-Identifier: GPL-3.0-or-later
#include "Analytics.h"

#include "BoundedDownload.h"
#include "UserDefaults.h"
#include "WebAddress.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QProcessEnvironment>

namespace
{

Q_LOGGING_CATEGORY(lcAnalytics, "kalo.analytics")

// Remembers that the install has been counted, so that a failed first send is tried again.
const QString installSentKey = QStringLiteral("analyticsInstallSent");
// The endpoint's answer is read only for its status; anything larger is not an answer.
constexpr qint64 maximumAnswerSize = 64 * 1024;

bool isLoopback(const QUrl& url)
{
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isSandboxed()
{
    return QProcessEnvironment::systemEnvironment().contains(
        QStringLiteral("APP_SANDBOX_CONTAINER_ID"));
}

QString analyticsBaseEventName(const QString& shortVersion, bool sandboxed)
{
    QString version = shortVersion;
    version.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("kalo2-%1-%2")
        .arg(sandboxed ? QStringLiteral("mas") : QString(), version);
}

AnalyticsConfiguration analyticsConfiguration(const QString& baseEventName)
{
    return {baseEventName + QStringLiteral("-install"), baseEventName + QStringLiteral("-open")};
}

AnalyticsClient::AnalyticsClient(const QString& account, const QString& secret,
                                 const AnalyticsConfiguration& configuration, const QUrl& endpoint,
                                 UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_account(account), m_secret(secret), m_configuration(configuration),
      m_endpoint(endpoint), m_defaults(defaults)
{
    if (isEnabled() && !WebAddress::isWebAddress(m_endpoint)) {
        qCWarning(lcAnalytics, "The analytics address is not an http or https address; "
                               "nothing is sent");
        m_endpoint = QUrl();
    }
}

void AnalyticsClient::trackLaunch()
{
    if (!isEnabled())
        return;
    if (!m_defaults.boolForKey(installSentKey))
        _send(m_configuration.installEventName);
    _send(m_configuration.openEventName);
}

void AnalyticsClient::_send(const QString& eventName)
{
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // In clear text anyone on the way could read it: only https, or this machine, carries it.
    if (!m_secret.isEmpty() &&
        (m_endpoint.scheme().toLower() == QLatin1String("https") || isLoopback(m_endpoint)))
        request.setRawHeader("Authorization", "Bearer " + m_secret.toUtf8());
    const QJsonObject body{{QStringLiteral("account"), m_account},
                           {QStringLiteral("event"), eventName}};
    // One download per event: the two of a launch travel side by side.
    auto* download = new BoundedDownload(this);
    download->setMaximumSize(maximumAnswerSize);
    download->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact),
                   [this, download, eventName](const DownloadResult& result) {
                       download->deleteLater();
                       const bool delivered = result.succeeded();
                       if (delivered && eventName == m_configuration.installEventName)
                           m_defaults.setObject(true, installSentKey);
                       if (!delivered)
                           qCInfo(lcAnalytics, "The analytics event %s was not delivered: %s",
                                  qUtf8Printable(eventName), qUtf8Printable(result.description()));
                       emit eventFinished(eventName, delivered);
                   });
}
