// SPDX-License-Identifier: GPL-3.0-or-later
// The running application while its document cannot be saved, on the offscreen platform with a
// private home whose storage directory is on a full disk (a tmpfs the test fills, as root) or
// read-only: ending from the window asks first and offers to try again, to copy the text or to
// quit anyway; what ends Kalo leaves an emergency copy; the next start offers it back. And the
// settings file, private to its owner whatever the umask.
#include "AppDelegate.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "EmergencyCopies.h"
#include "GuiTestMain.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "PreferenceKeys.h"
#include "SnapshotStore.h"
#include "StorageAlerts.h"
#include "StorageTestSupport.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"

#include <QClipboard>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace StorageTestSupport;

namespace
{

const QString document = QStringLiteral("rent 1200\nfood 3*4");

// Answers the question that mayEnd asks, one answer (a button's text) each time it shows, and
// keeps what each question said.
class Answerer
{
public:
    Answerer(StorageAlerts& alerts, QStringList answers) : m_alerts(alerts), m_answers(answers)
    {
        m_timer.setInterval(20);
        m_timer.callOnTimeout([this] { _answer(); });
        m_timer.start();
    }
    const QStringList& questions() const { return m_questions; }
    bool answeredAll() const { return m_answers.isEmpty(); }
    // Called before each answer.
    void setBeforeAnswer(std::function<void(int)> before) { m_before = std::move(before); }

private:
    void _answer()
    {
        QMessageBox* box = m_alerts.quitQuestionBox();
        if (!box || !box->isVisible() || m_answers.isEmpty())
            return;
        m_questions.append(box->windowTitle() + u'\n' + box->text() + u'\n' +
                           box->informativeText());
        if (m_before)
            m_before(int(m_questions.size()) - 1);
        const QString answer = m_answers.takeFirst();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(u'&') == answer) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(answer)));
    }

    StorageAlerts& m_alerts;
    QStringList m_answers;
    QStringList m_questions;
    std::function<void(int)> m_before;
    QTimer m_timer;
};

int modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

} // namespace

class TestUnsavedText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endingFromTheWindowAsksFirst_data();
    void endingFromTheWindowAsksFirst();
    void closingTheWindowCanBeTakenBack();
    void theNextStartOffersTheText();
    void settingsArePrivate();

private:
    void start();
    CalculatorView* view() const { return m_delegate->dockController()->widget()->view(); }
    QString cachePlace() const
    {
        return m_home->path(QStringLiteral("cache")) + QStringLiteral("/com.quellmark.kalo2");
    }
    QStringList copies() const
    {
        return QDir(cachePlace()).entryList({QStringLiteral("kalo-unsaved-*.txt")}, QDir::Files);
    }
    // The storage directory on a full disk, or read-only where no full disk can be had.
    bool fillTheDisk()
    {
        m_full = std::make_unique<FullDirectory>(m_home->storagePath());
        return m_full->holds();
    }
    void makeRoom() { m_full.reset(); }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<FullDirectory> m_full;
};

void TestUnsavedText::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    storeDocument(document, 2, 9);
}

void TestUnsavedText::cleanup()
{
    if (m_delegate)
        m_delegate->applicationWillTerminate();
    m_delegate.reset();
    m_full.reset();
    m_home.reset();
}

void TestUnsavedText::start()
{
    auto defaults = std::make_unique<UserDefaults>();
    defaults->setObject(false, PreferenceKeys::firstRun);
    m_delegate = std::make_unique<AppDelegate>(std::move(defaults));
    m_delegate->applicationDidFinishLaunching();
    QCOMPARE(view()->text().left(document.size()), document);
}

void TestUnsavedText::endingFromTheWindowAsksFirst_data()
{
    QTest::addColumn<QStringList>("answers");
    // Whether Kalo may end after them.
    QTest::addColumn<bool>("ends");
    QTest::newRow("stay") << QStringList{QStringLiteral("Cancel")} << false;
    QTest::newRow("quit anyway") << QStringList{QStringLiteral("Quit Anyway")} << true;
    QTest::newRow("copy the text, then quit anyway")
        << QStringList{QStringLiteral("Copy Text"), QStringLiteral("Quit Anyway")} << true;
    // Room is made before the second try.
    QTest::newRow("try again, in vain, then with room")
        << QStringList{QStringLiteral("Try Again"), QStringLiteral("Try Again")} << true;
}

void TestUnsavedText::endingFromTheWindowAsksFirst()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, ends);
    start();
    view()->setCursorLocation(int(document.size()));
    QTest::keyClicks(view()->calcTextView(), QStringLiteral(" + 1"));
    if (!fillTheDisk())
        QSKIP("No full disk or read-only folder can be had here.");
    const QString typed = document + QStringLiteral(" + 1");
    Answerer answerer(*m_delegate->storageAlerts(), answers);
    answerer.setBeforeAnswer([&](int question) {
        if (question == 1 && answers.first() == u"Try Again")
            makeRoom();
    });

    QCOMPARE(m_delegate->mayEnd(), ends);
    QVERIFY(answerer.answeredAll());
    const QStringList& questions = answerer.questions();
    QCOMPARE(questions.size(), answers.size());
    QVERIFY2(questions.first().startsWith(QStringLiteral("Quit Without Saving?\nKalo can’t save "
                                                         "your document")),
             qPrintable(questions.first()));
    QVERIFY2(
        questions.first().contains(m_home->currentPath() + QStringLiteral(" cannot be written: ")),
        qPrintable(questions.first()));
    if (answers.first() == u"Copy Text") {
        QCOMPARE(QGuiApplication::clipboard()->text(), typed);
        QVERIFY(questions.last().contains(QStringLiteral("The text is on the clipboard now")));
    }
    if (answers.last() == u"Try Again") {
        // Saved once there was room: nothing to keep.
        QCOMPARE(readAll(m_home->currentPath()).contains("food 3*4 + 1"), true);
        m_delegate->applicationWillTerminate();
        QCOMPARE(copies(), QStringList());
        return;
    }
    if (!ends) {
        QVERIFY(!m_delegate->mainSingleController()->storage() ||
                m_delegate->mainSingleController()->savesFail());
        return;
    }
    // Ending now keeps the text where Kalo can still write.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Kept the text that "
                                                           "could not be saved in ")));
    m_delegate->applicationWillTerminate();
    QCOMPARE(copies().size(), 1);
    QCOMPARE(QString::fromUtf8(readAll(cachePlace() + u'/' + copies().first())), typed);
}

void TestUnsavedText::closingTheWindowCanBeTakenBack()
{
    start();
    QTest::keyClicks(view()->calcTextView(), QStringLiteral("9"));
    if (!fillTheDisk())
        QSKIP("No full disk or read-only folder can be had here.");
    TitleBarWindow* window = m_delegate->dockController()->window();
    QVERIFY(window->isVisible());
    Answerer answerer(*m_delegate->storageAlerts(), {QStringLiteral("Cancel")});
    QVERIFY(!window->close());
    QVERIFY(answerer.answeredAll());
    QVERIFY(window->isVisible());
    // As a mode switch, which would start another Kalo (this platform has no tray, so the one
    // into dock mode again).
    Answerer again(*m_delegate->storageAlerts(), {QStringLiteral("Cancel")});
    m_delegate->switchMode(false);
    QVERIFY(again.answeredAll());
    QVERIFY(!m_delegate->defaults().settings().contains(PreferenceKeys::menuBarMode));
}

void TestUnsavedText::theNextStartOffersTheText()
{
    // What an earlier run could not save.
    const QString unsaved = document + QStringLiteral("\nsalary 4200");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kept the text")));
    QVERIFY(!EmergencyCopies(QStringList{cachePlace()}).write(unsaved).isEmpty());

    start();
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = m_delegate->storageAlerts()->recoveredTextBox()) && box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Unsaved Text Kept"));
    QVERIFY2(box->informativeText().startsWith(
                 QStringLiteral("It is the newest of the earlier versions now")),
             qPrintable(box->informativeText()));
    QCOMPARE(box->windowModality(), Qt::NonModal);
    box->grab().save(QDir::temp().filePath(QStringLiteral("kalo-unsaved-text-kept.png")));
    SnapshotStore* versions = m_delegate->mainSingleController()->snapshots();
    QCOMPARE(versions->read(versions->snapshots().constFirst()), std::optional<QString>(unsaved));
    QCOMPARE(copies(), QStringList());
    // The document stays as it was stored until the user restores.
    QCOMPARE(view()->text(), document);

    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == u"&Restore")
            button->click();
    }
    QCOMPARE(view()->text(), unsaved);
    view()->calcTextView()->undo();
    QCOMPARE(view()->text(), document);
}

void TestUnsavedText::settingsArePrivate()
{
    const mode_t before = ::umask(022);
    // As an earlier Kalo left them under that umask.
    const QString settings = m_home->settingsPath();
    const QString folder = QFileInfo(settings).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeAll(settings, "[General]\nfirstRun=false\nanalyticsSecret=s3cret\n"));
    QCOMPARE(modeOf(settings), 0644);
    QTest::ignoreMessage(
        QtInfoMsg,
        qPrintable(QStringLiteral("%1 and what it holds are private to their owner now (2 changed)")
                       .arg(folder)));
    start();
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(settings), 0600);
    m_delegate->defaults().setObject(QStringLiteral("Helvetica, 20"), PreferenceKeys::dockFont);
    m_delegate->defaults().synchronize();
    QCOMPARE(modeOf(settings), 0600);
    QVERIFY(readAll(settings).contains("s3cret"));
    m_delegate->applicationWillTerminate();
    m_delegate.reset();

    // A first start makes the file private from the first.
    QVERIFY(QFile::remove(settings));
    QVERIFY(QDir(folder).removeRecursively());
    start();
    m_delegate->defaults().synchronize();
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(settings), 0600);
    ::umask(before);
}

KALO_TEST_MAIN(TestUnsavedText)
#include "tst_unsavedtext.moc"
