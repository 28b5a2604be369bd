// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class BoundedDownload;
struct DownloadResult;
class QMessageBox;
class QTimer;
class QWidget;
class UserDefaults;

// What the appcast said, measured against the running version.
struct UpdateCheckResult {
    enum Status { UpToDate, UpdateAvailable, Failed };
    Status status = Failed;
    // Digits and dots only, whatever else the appcast wrote beside them.
    QString newestVersion;
    QUrl downloadURL;
    // Why the check failed, for the user.
    QString error;
};

Q_DECLARE_METATYPE(UpdateCheckResult)

// The appcast is a small JSON object: {"version": "2.1.0", "url": "https://…/download/"}, the
// newest version and the page to download it from.
UpdateCheckResult evaluateAppcast(const QByteArray& json, const QString& currentVersion);

// How long to wait for the next automatic check, given the last one: a day after it, but not
// sooner than a short pause after launch, so start-up does not wait on the network.
std::chrono::milliseconds automaticCheckDelay(const QDateTime& lastCheck, const QDateTime& now);

// Checks the appcast for a newer Kalo: on request, with a dialog that tells the outcome, and
// once a day on its own, when only a newer version is worth a word. Every check, failed or
// not, waits a day for the next automatic one. Nothing the server sends is shown as markup or
// followed as a link: the dialogs show plain text, the version as a number.
class Updater : public QObject
{
    Q_OBJECT
public:
    // Opens a web address, as QDesktopServices::openUrl does.
    using URLOpener = std::function<bool(const QUrl&)>;

    Updater(UserDefaults& defaults, const QString& currentVersion, const QUrl& appcastURL,
            QObject* parent = nullptr);
    ~Updater() override;

    void setAutomaticallyChecksForUpdates(bool on);
    bool automaticallyChecksForUpdates() const { return m_automaticChecks; }
    // Kept for the setting's sake: Kalo never downloads on its own; the download page opens
    // only when the user asks for it.
    void setAutomaticallyDownloadsUpdates(bool on) { m_automaticDownloads = on; }
    bool automaticallyDownloadsUpdates() const { return m_automaticDownloads; }

    // The menu's "Check for Updates": checks now and always answers in a dialog, at the latest
    // when the download's deadline passes. Until then a dialog says that it checks and offers
    // to cancel; asking again while a check runs brings that dialog to the front.
    void checkForUpdates(QWidget* dialogParent = nullptr);
    // The daily check: failures stay in the log; only a newer version is offered.
    void checkForUpdatesInBackground();
    bool isChecking() const;

    void setURLOpener(URLOpener opener) { m_opener = std::move(opener); }
    // The dialog of the check in progress or of the last answer, while it is open.
    QMessageBox* dialog() const;
    QTimer* automaticCheckTimer() const { return m_timer; }
    // The appcast's download, with its size limit and deadline.
    BoundedDownload* download() const { return m_download; }

signals:
    void checkFinished(const UpdateCheckResult& result);

private:
    void _check(bool manual, QWidget* dialogParent);
    void _finished(const DownloadResult& download);
    QString _failureText(const DownloadResult& download) const;
    void _showProgress();
    void _cancel();
    void _present(const UpdateCheckResult& result, bool manual);
    void _showDialog(QMessageBox* dialog);
    void _scheduleAutomaticCheck();

    UserDefaults& m_defaults;
    QString m_currentVersion;
    QUrl m_appcastURL;
    URLOpener m_opener;
    bool m_automaticChecks = false;
    bool m_automaticDownloads = false;
    BoundedDownload* m_download = nullptr;
    bool m_manualPending = false;
    QPointer<QWidget> m_dialogParent;
    QPointer<QMessageBox> m_dialog;
    QTimer* m_timer = nullptr;
};
