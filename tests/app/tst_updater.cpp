// SPDX-License-Identifier: GPL-3.0-or-later
// The updater against an appcast served on 127.0.0.1: what a manual check says in its dialog,
// and within which time, what the daily check keeps to itself and when it comes again, and
// which download pages are ever opened.
#include "BoundedDownload.h"
#include "GuiTestMain.h"
#include "TestHttpServer.h"
#include "Updater.h"
#include "UserDefaults.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

// Runs a real Updater against an HTTP server inside the test process and looks at three outcomes:
// the result carried by checkFinished, the dialog left on screen, and the addresses it asked to
// have opened. A test first gives the server its response, then gets an updater from updaterFor(),
// then starts a check, mostly through check(), which turns the event loop until the signal
// arrives. The home, defaults and server are built anew for each test and data row, so no
// remembered check date carries over. The declaration here lets a status be a column of a test
// table and a QFETCH value.
Q_DECLARE_METATYPE(UpdateCheckResult::Status)

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void manualCheck_data();
    void manualCheck();
    void openingTheDownloadPage();
    void appcastTextIsNeverMarkup();
    void manualCheckAnswersWithinItsDeadline();
    void cancelEndsTheCheck();
    void automaticCheckSpeaksOnlyOfNews_data();
    void automaticCheckSpeaksOnlyOfNews();
    void automaticCheckDelay_data();
    void automaticCheckDelay();

private:
    // Checks the appcast at path and waits for the outcome.
    UpdateCheckResult check(Updater& updater, bool manual);
    // The caller owns the updater. The tests keep it in a local variable, so it is gone before
    // cleanup() destroys the defaults it was given.
    std::unique_ptr<Updater> updaterFor(const QUrl& appcast);

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<TestHttpServer> m_server;
    // Addresses the updater wanted opened, in order and with repeats, so a page opened twice is
    // noticed as well as one opened wrongly.
    QList<QUrl> m_opened;
};

void TestUpdater::initTestCase()
{
    // Requests have to reach the test's own server directly. The setting holds for the whole
    // process, so once is enough.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestUpdater::init()
{
    // The home comes first so that the defaults are created with the temporary one already in
    // place. cancelEndsTheCheck() depends on this fresh start: it expects lastUpdateCheck to be
    // unset.
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    m_defaults = std::make_unique<UserDefaults>();
    m_server = std::make_unique<TestHttpServer>();
    // The test object lives through all the tests, so addresses recorded by an earlier one would
    // otherwise still be here.
    m_opened.clear();
}

void TestUpdater::cleanup()
{
    // Taken down in the reverse of the order in init(), the home last because the defaults were
    // made inside it.
    m_server.reset();
    m_defaults.reset();
    m_home.reset();
}

std::unique_ptr<Updater> TestUpdater::updaterFor(const QUrl& appcast)
{
    auto updater = std::make_unique<Updater>(*m_defaults, QStringLiteral("2.0.0"), appcast);
    // Stands in for the desktop's browser: the address is only recorded. The lambda keeps a
    // pointer to the test object, which therefore has to outlive the updater.
    updater->setURLOpener([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
    return updater;
}

UpdateCheckResult TestUpdater::check(Updater& updater, bool manual)
{
    // The spy has to listen before the check starts, or a check that ends at once would go unseen.
    QSignalSpy finished(&updater, &Updater::checkFinished);
    if (manual)
        updater.checkForUpdates();
    else
        updater.checkForUpdatesInBackground();
    // wait() only notices signals emitted after it is called, so a signal already caught has to be
    // looked for first. After 30 seconds without one the caller gets a default-constructed result.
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

    // Two parts against the three of the installed 2.0.0: the versions are compared part by part,
    // and 1 is above 0 in the second.
    const QByteArray newer = R"({"version": "2.1", "url": "https://www.example.com/dl/"})";
    QTest::newRow("newer") << 200 << newer << UpdateCheckResult::UpdateAvailable
                           << QStringLiteral("Kalo 2.1 is out; you have 2.0.0.");
    QTest::newRow("same") << 200 << QByteArray(R"({"version": "2.0.0", "url": "https://a/"})")
                          << UpdateCheckResult::UpToDate
                          << QStringLiteral("Kalo 2.0.0 is the newest version.");
    // A missing address is no failure here, as there is nothing to download. The rows with version
    // 3 show the other side: once the version is newer, an unusable address turns the check into a
    // failure.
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
    // The raw string needs its own delimiter j, because the text contains a closing parenthesis
    // followed by a quote, which would end a plain one early.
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
    // Only a part is looked for, since the failure rows name just the telling words of a longer
    // message.
    QVERIFY2(dialog->informativeText().contains(says), qPrintable(dialog->informativeText()));
    QCOMPARE(dialog->icon(), expected == UpdateCheckResult::Failed ? QMessageBox::Warning
                                                                   : QMessageBox::Information);
    // For a person to look at: one picture per kind of answer.
    const QString picture =
        QDir::temp().filePath(QStringLiteral("kalo-update-dialog-%1.png").arg(int(expected)));
    // The name holds the number of the status, so rows with the same outcome overwrite each other
    // and the last one's picture remains.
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
    // The order of the buttons depends on the platform's style, so they are told apart by their
    // text. Whatever is not "Later" lands in open, and its label is checked below.
    for (QAbstractButton* button : dialog->buttons())
        (button->text() == QStringLiteral("Later") ? later : open) = button;
    QVERIFY(later && open);
    QCOMPARE(open->text(), QStringLiteral("Open Download Page"));

    later->click();
    QVERIFY(m_opened.isEmpty());

    // A second check replaces the first answer instead of stacking dialogs.
    QCOMPARE(check(*updater, true).status, UpdateCheckResult::UpdateAvailable);
    // The dialog is asked for again, as the buttons found above belong to the first answer.
    for (QAbstractButton* button : updater->dialog()->buttons()) {
        if (button->text() == QStringLiteral("Open Download Page"))
            button->click();
    }
    // Exactly one entry: "Later" added none and the one click on the other button opened the page
    // once.
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/dl/"))});
}

void TestUpdater::appcastTextIsNeverMarkup()
{
    m_server->setFeed(QStringLiteral("/appcast.json"),
                      R"({"version": "9.0 <b>x</b> <a href=\"file:///etc/passwd\">see</a> )"
                      R"(<img src=\"file:///dev/zero\">", "url": "https://www.example.com/dl/"})");
    const std::unique_ptr<Updater> updater =
        updaterFor(m_server->url(QStringLiteral("/appcast.json")));

    const UpdateCheckResult result = check(*updater, true);
    QCOMPARE(result.status, UpdateCheckResult::UpdateAvailable);
    // Only the leading number of the version text survives, so the tags after "9.0 " never get as
    // far as the dialog.
    QCOMPARE(result.newestVersion, QStringLiteral("9.0"));
    QMessageBox* dialog = updater->dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->informativeText().startsWith(QStringLiteral("Kalo 9.0 is out;")));
    // No label reads markup, shows an image or offers a link, whatever it is given.
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // Without this the loop below would pass on a dialog in which no labels were found.
    QVERIFY(labels.size() >= 2);
    for (const QLabel* label : labels) {
        // A QLabel's default is to guess the format from the text, which would turn tags into
        // markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->openExternalLinks());
    }
    dialog->close();
    QVERIFY(m_opened.isEmpty());
}

// A server that drips a byte at a time never completes: the deadline answers for it, and a
// second request meanwhile brings the dialog of the running check forward.
void TestUpdater::manualCheckAnswersWithinItsDeadline()
{
    TestHttpServer::Response drip;
    drip.body = "{";
    drip.endless = true;
    // At one byte every 100 ms, 60000 bytes would take 6000 seconds. Data keeps arriving all the
    // while, so only a limit on the whole download can end it in time.
    drip.contentLength = 60000;
    drip.dripIntervalMs = 100;
    m_server->setResponse(QStringLiteral("/appcast.json"), drip);
    const std::unique_ptr<Updater> updater =
        updaterFor(m_server->url(QStringLiteral("/appcast.json")));
    // Has to be set before the check starts. The error text expected below quotes these 2 seconds.
    updater->download()->setTimeout(2s);
    QSignalSpy finished(updater.get(), &Updater::checkFinished);
    QElapsedTimer clock;
    clock.start();

    updater->checkForUpdates();
    QMessageBox* progress = updater->dialog();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->text(), QStringLiteral("Checking for updates…"));
    QVERIFY(progress->button(QMessageBox::Cancel));
    // Waits until the request has reached the server, so that the second call below falls into a
    // check that is really under way.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(QStringLiteral("/appcast.json")), 1, 30000);

    updater->checkForUpdates();
    QCOMPARE(updater->dialog(), progress);
    QVERIFY(updater->isChecking());

    QVERIFY(finished.wait(30000));
    qInfo("The dripping server was answered after %lld ms", clock.elapsed());
    // The 50 ms below the full 2 seconds allow for a timer that fires slightly early. An immediate
    // failure, such as a refused connection, would not pass.
    QVERIFY(clock.elapsed() >= 1950);
    QCOMPARE(m_server->requestCount(QStringLiteral("/appcast.json")), 1);
    const UpdateCheckResult result = finished.first().first().value<UpdateCheckResult>();
    QCOMPARE(result.status, UpdateCheckResult::Failed);
    QCOMPARE(result.error, QStringLiteral("The update server did not answer within 2 seconds."));
    QVERIFY(updater->dialog() && updater->dialog() != progress);
    QCOMPARE(updater->dialog()->informativeText(), result.error);
    updater->dialog()->grab().save(
        QDir::temp().filePath(QStringLiteral("kalo-update-timeout.png")));
    // The failed result alone does not show that the transfer stopped; the server has to see its
    // connection closed too.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, 30000);
}

void TestUpdater::cancelEndsTheCheck()
{
    TestHttpServer::Response hang;
    hang.hold = true;
    m_server->setResponse(QStringLiteral("/appcast.json"), hang);
    const std::unique_ptr<Updater> updater =
        updaterFor(m_server->url(QStringLiteral("/appcast.json")));
    QSignalSpy finished(updater.get(), &Updater::checkFinished);

    updater->checkForUpdates();
    // Cancelling only means something once the server holds the request unanswered.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->heldCount(), 1, 30000);
    updater->dialog()->button(QMessageBox::Cancel)->click();

    // Has to be true as soon as the click returns, whereas the dialog and the connection may take
    // some turns of the event loop to go.
    QVERIFY(!updater->isChecking());
    QTRY_VERIFY_WITH_TIMEOUT(!updater->dialog(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->openConnections(), 0, 30000);
    // Gives a late checkFinished the chance to arrive before its absence is tested.
    QTest::qWait(50);
    QVERIFY(finished.isEmpty());
    // Not a check: the daily rhythm is as it was.
    QVERIFY(!m_defaults->objectForKey(QStringLiteral("lastUpdateCheck")).isValid());
}

void TestUpdater::automaticCheckSpeaksOnlyOfNews_data()
{
    // A QString column, because QTest stores a plain string literal in a row as a QString.
    QTest::addColumn<QString>("appcast");
    QTest::addColumn<bool>("dialogShown");

    QTest::newRow("newer") << R"({"version": "2.1", "url": "https://www.example.com/"})" << true;
    QTest::newRow("same") << R"({"version": "2.0.0"})" << false;
    QTest::newRow("damaged") << R"({"version": )" << false;
    QTest::newRow("server down") << QString() << false;
}

void TestUpdater::automaticCheckSpeaksOnlyOfNews()
{
    QFETCH(QString, appcast);
    QFETCH(bool, dialogShown);

    QUrl address = m_server->url(QStringLiteral("/appcast.json"));
    // The row without an appcast is sent to a port where nobody listens, so the connection itself
    // fails.
    if (appcast.isEmpty())
        address.setPort(TestHttpServer::closedPort());
    else
        m_server->setFeed(QStringLiteral("/appcast.json"), appcast.toUtf8());
    const std::unique_ptr<Updater> updater = updaterFor(address);
    updater->setAutomaticallyChecksForUpdates(true);

    check(*updater, false);
    QCOMPARE(updater->dialog() != nullptr, dialogShown);
    // Every check counts, failed ones too: the next comes a day later, not in a minute.
    QVERIFY(m_defaults->objectForKey(QStringLiteral("lastUpdateCheck")).isValid());
    QVERIFY(updater->automaticCheckTimer()->isActive());
    // More than 82,800,000 ms. The hour short of a full day leaves room for the test's own running
    // time, while the one-minute delay of a first check would fail here.
    QVERIFY(updater->automaticCheckTimer()->remainingTime() > 23 * 3600 * 1000);
}

void TestUpdater::automaticCheckDelay_data()
{
    QTest::addColumn<qint64>("hoursSinceLastCheck");
    QTest::addColumn<qint64>("expectedMinutes");

    // Here -1 is a marker for "never" and not a number of hours; automaticCheckDelay() turns it
    // into an invalid date.
    QTest::newRow("never checked: shortly after launch") << qint64(-1) << qint64(1);
    QTest::newRow("an hour ago") << qint64(1) << qint64(23 * 60);
    // The check is six days overdue, yet the wait is a minute and not zero or negative.
    QTest::newRow("a week ago: shortly") << qint64(24 * 7) << qint64(1);
    // The last check lies 48 hours in the future. Counting a day from it would mean waiting 72
    // hours; the delay is held to 24.
    QTest::newRow("clock set back: a day") << qint64(-48) << qint64(24 * 60);
}

void TestUpdater::automaticCheckDelay()
{
    QFETCH(qint64, hoursSinceLastCheck);
    QFETCH(qint64, expectedMinutes);

    // A fixed moment in UTC keeps the real clock and daylight saving out of the sums.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // With 1 the last check was at 11:00 the same day; with -48 the minus signs cancel and it
    // falls on 3 March at 12:00.
    const QDateTime last =
        hoursSinceLastCheck == -1 ? QDateTime() : now.addSecs(-hoursSinceLastCheck * 3600);
    // The leading :: reaches the free function under test. Without it the name would mean this
    // test method.
    QCOMPARE(::automaticCheckDelay(last, now), std::chrono::milliseconds(expectedMinutes * 60000));
}

KALO_TEST_MAIN(TestUpdater)
#include "tst_updater.moc"
