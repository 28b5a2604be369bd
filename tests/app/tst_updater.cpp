// SPDX-License-Identifier: GPL-3.0-or-later
// The updater against an appcast served on 127.0.0.1: what a manual check says in its dialog,
// what the daily check keeps to itself, and which download pages are ever opened.
#include "TestHttpServer.h"
#include "Updater.h"
#include "UserDefaults.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(UpdateCheckResult::Status)

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void manualCheck_data();
    void manualCheck();
    void openingTheDownloadPage();
    void automaticCheckSpeaksOnlyOfNews_data();
    void automaticCheckSpeaksOnlyOfNews();
    void automaticCheckDelay_data();
    void automaticCheckDelay();

private:
    // Checks the appcast at path and waits for the outcome.
    UpdateCheckResult check(Updater& updater, bool manual);
    std::unique_ptr<Updater> updaterFor(const QUrl& appcast);

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<TestHttpServer> m_server;
    QList<QUrl> m_opened;
};

void TestUpdater::init()
{
    m_defaults = std::make_unique<UserDefaults>(std::make_unique<QSettings>(
        m_dir.filePath(QStringLiteral("kalo2.conf")), QSettings::IniFormat));
    m_server = std::make_unique<TestHttpServer>();
    m_opened.clear();
}

void TestUpdater::cleanup()
{
    m_server.reset();
    m_defaults.reset();
    QFile::remove(m_dir.filePath(QStringLiteral("kalo2.conf")));
}

std::unique_ptr<Updater> TestUpdater::updaterFor(const QUrl& appcast)
{
    auto updater = std::make_unique<Updater>(*m_defaults, QStringLiteral("2.0.0"), appcast);
    updater->setURLOpener([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
    return updater;
}

UpdateCheckResult TestUpdater::check(Updater& updater, bool manual)
{
    QSignalSpy finished(&updater, &Updater::checkFinished);
    if (manual)
        updater.checkForUpdates();
    else
        updater.checkForUpdatesInBackground();
    if (finished.isEmpty() && !finished.wait(30000))
        return {};
    return finished.first().first().value<UpdateCheckResult>();
}

void TestUpdater::manualCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("appcast");
    QTest::addColumn<UpdateCheckResult::Status>("expected");
    QTest::addColumn<QString>("says");

    const QByteArray newer = R"({"version": "2.1", "url": "https://www.example.com/dl/"})";
    QTest::newRow("newer") << 200 << newer << UpdateCheckResult::UpdateAvailable
                           << QStringLiteral("Kalo 2.1 is out; you have 2.0.0.");
    QTest::newRow("same") << 200 << QByteArray(R"({"version": "2.0.0", "url": "https://a/"})")
                          << UpdateCheckResult::UpToDate
                          << QStringLiteral("Kalo 2.0.0 is the newest version.");
    QTest::newRow("older, no page needed")
        << 200 << QByteArray(R"({"version": "1.9.9"})") << UpdateCheckResult::UpToDate
        << QStringLiteral("Kalo 2.0.0 is the newest version.");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>gone</html>") << UpdateCheckResult::Failed
                              << QStringLiteral("could not be read");
    QTest::newRow("no version") << 200 << QByteArray(R"({"url": "https://a/"})")
                                << UpdateCheckResult::Failed << QStringLiteral("no version");
    QTest::newRow("newer, page is a file")
        << 200 << QByteArray(R"({"version": "3", "url": "file:///etc/passwd"})")
        << UpdateCheckResult::Failed << QStringLiteral("no download page");
    QTest::newRow("newer, page is a program's scheme")
        << 200 << QByteArray(R"j({"version": "3", "url": "javascript:alert(1)"})j")
        << UpdateCheckResult::Failed << QStringLiteral("no download page");
    QTest::newRow("not found") << 404 << QByteArray("missing") << UpdateCheckResult::Failed
                               << QStringLiteral("status 404");
}

void TestUpdater::manualCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, appcast);
    QFETCH(UpdateCheckResult::Status, expected);
    QFETCH(QString, says);

    TestHttpServer::Response response;
    response.status = status;
    response.body = appcast;
    response.headers = {{"Content-Type", "application/json"}};
    m_server->setResponse(QStringLiteral("/appcast.json"), response);
    const std::unique_ptr<Updater> updater =
        updaterFor(m_server->url(QStringLiteral("/appcast.json")));

    const UpdateCheckResult result = check(*updater, true);
    QCOMPARE(result.status, expected);
    // A manual check always answers, failures included.
    QMessageBox* dialog = updater->dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY2(dialog->informativeText().contains(says), qPrintable(dialog->informativeText()));
    QCOMPARE(dialog->icon(), expected == UpdateCheckResult::Failed ? QMessageBox::Warning
                                                                   : QMessageBox::Information);
    // For a person to look at: one picture per kind of answer.
    const QString picture =
        QDir::temp().filePath(QStringLiteral("kalo-update-dialog-%1.png").arg(int(expected)));
    dialog->grab().save(picture);
    dialog->close();
    QVERIFY(m_opened.isEmpty());
}

void TestUpdater::openingTheDownloadPage()
{
    m_server->setFeed(QStringLiteral("/appcast.json"),
                      R"({"version": "2.0.1", "url": "https://www.example.com/dl/"})");
    const std::unique_ptr<Updater> updater =
        updaterFor(m_server->url(QStringLiteral("/appcast.json")));

    QCOMPARE(check(*updater, true).status, UpdateCheckResult::UpdateAvailable);
    QMessageBox* dialog = updater->dialog();
    QVERIFY(dialog);
    QAbstractButton* later = nullptr;
    QAbstractButton* open = nullptr;
    for (QAbstractButton* button : dialog->buttons())
        (button->text() == QStringLiteral("Later") ? later : open) = button;
    QVERIFY(later && open);
    QCOMPARE(open->text(), QStringLiteral("Open Download Page"));

    later->click();
    QVERIFY(m_opened.isEmpty());

    // A second check replaces the first answer instead of stacking dialogs.
    QCOMPARE(check(*updater, true).status, UpdateCheckResult::UpdateAvailable);
    for (QAbstractButton* button : updater->dialog()->buttons()) {
        if (button->text() == QStringLiteral("Open Download Page"))
            button->click();
    }
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/dl/"))});
}

void TestUpdater::automaticCheckSpeaksOnlyOfNews_data()
{
    QTest::addColumn<QString>("appcast");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<bool>("counted");

    QTest::newRow("newer") << R"({"version": "2.1", "url": "https://www.example.com/"})" << true
                           << true;
    QTest::newRow("same") << R"({"version": "2.0.0"})" << false << true;
    QTest::newRow("damaged") << R"({"version": )" << false << false;
    QTest::newRow("server down") << QString() << false << false;
}

void TestUpdater::automaticCheckSpeaksOnlyOfNews()
{
    QFETCH(QString, appcast);
    QFETCH(bool, dialogShown);
    QFETCH(bool, counted);

    QUrl address = m_server->url(QStringLiteral("/appcast.json"));
    if (appcast.isEmpty())
        address.setPort(TestHttpServer::closedPort());
    else
        m_server->setFeed(QStringLiteral("/appcast.json"), appcast.toUtf8());
    const std::unique_ptr<Updater> updater = updaterFor(address);

    check(*updater, false);
    QCOMPARE(updater->dialog() != nullptr, dialogShown);
    // Only a check that got an answer counts towards the daily rhythm.
    QCOMPARE(m_defaults->objectForKey(QStringLiteral("lastUpdateCheck")).isValid(), counted);
}

void TestUpdater::automaticCheckDelay_data()
{
    QTest::addColumn<qint64>("hoursSinceLastCheck");
    QTest::addColumn<qint64>("expectedMinutes");

    QTest::newRow("never checked: shortly after launch") << qint64(-1) << qint64(1);
    QTest::newRow("an hour ago") << qint64(1) << qint64(23 * 60);
    QTest::newRow("a week ago: shortly") << qint64(24 * 7) << qint64(1);
    QTest::newRow("clock set back: a day") << qint64(-48) << qint64(24 * 60);
}

void TestUpdater::automaticCheckDelay()
{
    QFETCH(qint64, hoursSinceLastCheck);
    QFETCH(qint64, expectedMinutes);

    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const QDateTime last =
        hoursSinceLastCheck == -1 ? QDateTime() : now.addSecs(-hoursSinceLastCheck * 3600);
    QCOMPARE(::automaticCheckDelay(last, now), std::chrono::milliseconds(expectedMinutes * 60000));
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
