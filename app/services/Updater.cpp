// SPDX-License-Identifier: GPL-3.0-or-later
#include "Updater.h"

#include "BoundedDownload.h"
#include "UserDefaults.h"
#include "WebAddress.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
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

// No label of the box reads markup, shows an image or follows a link, whatever its text.
void showAsPlainText(QMessageBox* box)
{
    box->setTextFormat(Qt::PlainText);
    for (QLabel* label : box->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

} // namespace

UpdateCheckResult evaluateAppcast(const QByteArray& json, const QString& currentVersion)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return failure(QObject::tr("The update information could not be read."));
    const QJsonObject appcast = document.object();
    const QVersionNumber newest =
        QVersionNumber::fromString(appcast.value(QLatin1String("version")).toString().trimmed());
    if (newest.isNull())
        return failure(QObject::tr("The update information names no version."));

    UpdateCheckResult result;
    result.newestVersion = newest.toString();
    if (newest <= QVersionNumber::fromString(currentVersion)) {
        result.status = UpdateCheckResult::UpToDate;
        return result;
    }
    const QUrl page(appcast.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
    // The address comes from the network: only a web page is ever opened.
    if (!WebAddress::isWebAddress(page))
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
      m_download(new BoundedDownload(this)), m_timer(new QTimer(this))
{
    m_download->setMaximumSize(maximumAppcastSize);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &Updater::checkForUpdatesInBackground);
}

Updater::~Updater()
{
    if (m_dialog) {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
}

QMessageBox* Updater::dialog() const
{
    return m_dialog;
}

bool Updater::isChecking() const
{
    return m_download->running();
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
    const bool manualBefore = m_manualPending;
    if (manual) {
        m_manualPending = true;
        m_dialogParent = dialogParent;
    }
    // One check at a time; a request during a check is answered by that check.
    if (isChecking()) {
        if (manual && manualBefore && m_dialog) {
            m_dialog->raise();
            m_dialog->activateWindow();
        } else if (manual) {
            _showProgress();
        }
        return;
    }
    if (manual)
        _showProgress();
    m_timer->stop();
    m_download->get(QNetworkRequest(m_appcastURL),
                    [this](const DownloadResult& download) { _finished(download); });
}

void Updater::_showProgress()
{
    auto* box = new QMessageBox(m_dialogParent);
    box->setWindowTitle(tr("Software Update"));
    box->setText(tr("Checking for updates…"));
    box->setStandardButtons(QMessageBox::Cancel);
    // Cancel, Escape and the window's close button alike.
    connect(box, &QDialog::finished, this, &Updater::_cancel);
    _showDialog(box);
}

void Updater::_cancel()
{
    if (!isChecking())
        return;
    m_download->abandon();
    m_manualPending = false;
    qCInfo(lcUpdater, "The update check was cancelled");
    if (m_automaticChecks)
        _scheduleAutomaticCheck();
}

void Updater::_finished(const DownloadResult& download)
{
    const bool manual = std::exchange(m_manualPending, false);
    const UpdateCheckResult result = download.succeeded()
                                         ? evaluateAppcast(download.data, m_currentVersion)
                                         : failure(_failureText(download));
    if (result.status == UpdateCheckResult::Failed)
        qCInfo(lcUpdater, "The update check failed: %s",
               qUtf8Printable(download.succeeded() ? result.error : download.description()));
    // Failed ones too: a server that is down, or a machine without a network, is asked again
    // a day later, not at every start or every minute.
    m_defaults.setObject(QDateTime::currentDateTimeUtc(), lastCheckKey);
    _present(result, manual);
    if (m_automaticChecks)
        _scheduleAutomaticCheck();
    emit checkFinished(result);
}

QString Updater::_failureText(const DownloadResult& download) const
{
    // Our own words only: what the server wrote stays in the log.
    switch (download.status) {
    case DownloadResult::Refused:
        return tr("The update address is not an http or https address.");
    case DownloadResult::HttpError:
        return tr("The update server answered with status %1.").arg(download.httpStatus);
    case DownloadResult::TooLarge:
        return tr("The update server’s answer is too large to be update information.");
    case DownloadResult::TimedOut:
        return tr("The update server did not answer within %1 seconds.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(m_download->timeout()).count());
    case DownloadResult::UnsafeRedirect:
        return tr("The update server sent Kalo on to an address it does not follow.");
    case DownloadResult::NetworkError:
    case DownloadResult::Succeeded:
        break;
    }
    return tr("The update server can’t be reached.");
}

void Updater::_present(const UpdateCheckResult& result, bool manual)
{
    // Unasked, only news is worth a word.
    if (!manual && result.status != UpdateCheckResult::UpdateAvailable)
        return;

    auto* box = new QMessageBox(m_dialogParent);
    box->setWindowTitle(tr("Software Update"));
    switch (result.status) {
    case UpdateCheckResult::UpToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(tr("You’re up to date!"));
        box->setInformativeText(tr("Kalo %1 is the newest version.").arg(m_currentVersion));
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(tr("Kalo can’t check for updates now."));
        box->setInformativeText(result.error);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case UpdateCheckResult::UpdateAvailable: {
        box->setIcon(QMessageBox::Information);
        box->setText(tr("A new version of Kalo is available!"));
        box->setInformativeText(tr("Kalo %1 is out; you have %2. Would you like to open "
                                   "its download page?")
                                    .arg(result.newestVersion, m_currentVersion));
        QPushButton* open = box->addButton(tr("Open Download Page"), QMessageBox::AcceptRole);
        box->addButton(tr("Later"), QMessageBox::RejectRole);
        box->setDefaultButton(open);
        const QUrl page = result.downloadURL;
        connect(open, &QPushButton::clicked, this, [this, page] {
            if (m_opener && !m_opener(page))
                qCWarning(lcUpdater, "Can't open the download page");
        });
        break;
    }
    }
    _showDialog(box);
}

void Updater::_showDialog(QMessageBox* dialog)
{
    // A new answer replaces the dialog before it instead of stacking another on top.
    if (m_dialog) {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
    m_dialog = dialog;
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    showAsPlainText(m_dialog);
    m_dialog->open();
}
