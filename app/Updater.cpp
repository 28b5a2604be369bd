// SPDX-License-Identifier: GPL-3.0-or-later
#include "Updater.h"

#include "ServiceSettings.h"
#include "UserDefaults.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>
#include <utility>

namespace
{

Q_LOGGING_CATEGORY(lcUpdater, "kalo.updater")

const QString lastCheckKey = QStringLiteral("lastUpdateCheck");
// An appcast is a few lines; anything much larger is not one.
constexpr qint64 maximumAppcastSize = 64 * 1024;
constexpr std::chrono::milliseconds pauseAfterLaunch = std::chrono::minutes(1);
constexpr std::chrono::milliseconds checkInterval = std::chrono::hours(24);

UpdateCheckResult failure(const QString& error)
{
    UpdateCheckResult result;
    result.error = error;
    return result;
}

} // namespace

UpdateCheckResult evaluateAppcast(const QByteArray& json, const QString& currentVersion)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return failure(QObject::tr("The update information could not be read."));
    const QJsonObject appcast = document.object();
    const QString newest = appcast.value(QLatin1String("version")).toString().trimmed();
    const QVersionNumber newestNumber = QVersionNumber::fromString(newest);
    if (newestNumber.isNull())
        return failure(QObject::tr("The update information names no version."));

    UpdateCheckResult result;
    result.newestVersion = newest;
    if (newestNumber <= QVersionNumber::fromString(currentVersion)) {
        result.status = UpdateCheckResult::UpToDate;
        return result;
    }
    const QUrl page(appcast.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
    // The address comes from the network: only a web page is ever opened.
    if (!ServiceSettings::isWebAddress(page))
        return failure(QObject::tr("The update information names no download page."));
    result.status = UpdateCheckResult::UpdateAvailable;
    result.downloadURL = page;
    return result;
}

std::chrono::milliseconds automaticCheckDelay(const QDateTime& lastCheck, const QDateTime& now)
{
    if (!lastCheck.isValid())
        return pauseAfterLaunch;
    const auto due =
        std::chrono::milliseconds(now.msecsTo(lastCheck.addMSecs(checkInterval.count())));
    // A last check in the future means the clock was set back: wait a day from now.
    return std::clamp(due, pauseAfterLaunch, checkInterval);
}

Updater::Updater(UserDefaults& defaults, const QString& currentVersion, const QUrl& appcastURL,
                 QObject* parent)
    : QObject(parent), m_defaults(defaults), m_currentVersion(currentVersion),
      m_appcastURL(appcastURL),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &Updater::checkForUpdatesInBackground);
}

Updater::~Updater()
{
    if (m_dialog)
        delete m_dialog;
}

QMessageBox* Updater::dialog() const
{
    return m_dialog;
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    m_automaticChecks = on;
    if (on)
        _scheduleAutomaticCheck();
    else
        m_timer->stop();
}

void Updater::_scheduleAutomaticCheck()
{
    const QDateTime last = m_defaults.objectForKey(lastCheckKey).toDateTime();
    m_timer->start(automaticCheckDelay(last, QDateTime::currentDateTimeUtc()));
}

void Updater::checkForUpdates(QWidget* dialogParent)
{
    _check(true, dialogParent);
}

void Updater::checkForUpdatesInBackground()
{
    _check(false, nullptr);
}

void Updater::_check(bool manual, QWidget* dialogParent)
{
    if (manual) {
        m_manualPending = true;
        m_dialogParent = dialogParent;
    }
    // One check at a time; a request during a check is answered by that check.
    if (m_reply)
        return;
    if (!ServiceSettings::isWebAddress(m_appcastURL)) {
        m_manualPending = false;
        const UpdateCheckResult result =
            failure(tr("The update address is not an http or https address."));
        _present(result, manual);
        emit checkFinished(result);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_appcastURL);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumAppcastSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { _finished(reply); });
}

void Updater::_finished(QNetworkReply* reply)
{
    reply->deleteLater();
    m_reply = nullptr;
    const bool manual = std::exchange(m_manualPending, false);
    UpdateCheckResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        result = failure(tr("The update server answered with status %1.").arg(status));
    else if (reply->error() != QNetworkReply::NoError)
        result = failure(reply->errorString());
    else
        result = evaluateAppcast(reply->readAll(), m_currentVersion);
    if (result.status != UpdateCheckResult::Failed)
        m_defaults.setObject(QDateTime::currentDateTimeUtc(), lastCheckKey);
    _present(result, manual);
    if (m_automaticChecks)
        _scheduleAutomaticCheck();
    emit checkFinished(result);
}

void Updater::_present(const UpdateCheckResult& result, bool manual)
{
    if (result.status == UpdateCheckResult::Failed) {
        qCInfo(lcUpdater, "The update check failed: %s", qUtf8Printable(result.error));
        if (!manual)
            return;
    } else if (result.status == UpdateCheckResult::UpToDate && !manual) {
        return;
    }

    if (m_dialog)
        delete m_dialog;
    m_dialog = new QMessageBox(m_dialogParent);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowTitle(tr("Software Update"));
    switch (result.status) {
    case UpdateCheckResult::UpToDate:
        m_dialog->setIcon(QMessageBox::Information);
        m_dialog->setText(tr("You’re up to date!"));
        m_dialog->setInformativeText(tr("Kalo %1 is the newest version.").arg(m_currentVersion));
        m_dialog->setStandardButtons(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Failed:
        m_dialog->setIcon(QMessageBox::Warning);
        m_dialog->setText(tr("Kalo can’t check for updates now."));
        m_dialog->setInformativeText(result.error);
        m_dialog->setStandardButtons(QMessageBox::Ok);
        break;
    case UpdateCheckResult::UpdateAvailable: {
        m_dialog->setIcon(QMessageBox::Information);
        m_dialog->setText(tr("A new version of Kalo is available!"));
        m_dialog->setInformativeText(tr("Kalo %1 is out; you have %2. Would you like to open "
                                        "its download page?")
                                         .arg(result.newestVersion, m_currentVersion));
        QPushButton* open = m_dialog->addButton(tr("Open Download Page"), QMessageBox::AcceptRole);
        m_dialog->addButton(tr("Later"), QMessageBox::RejectRole);
        m_dialog->setDefaultButton(open);
        const QUrl page = result.downloadURL;
        connect(open, &QPushButton::clicked, this, [this, page] {
            if (m_opener && !m_opener(page))
                qCWarning(lcUpdater, "Can't open the download page");
        });
        break;
    }
    }
    m_dialog->open();
}
