// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave controller between real files in a temporary home and an editor of the test's
// own, without a GUI: what is loaded, what counts as a change, the width in em, the last save
// at stop, saves that fail and are tried again, and the text they could not save, kept as an
// emergency copy at the end and offered at the next start. The application's editor over the real
// calculator is tested with the application.
#include "DocumentEditor.h"
#include "MainSingleController.h"
#include "StorageTestSupport.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace StorageTestSupport;

namespace
{

// An editor as the autosave controller sees one: typing goes in at the cursor, the cursor
// stays within the text, and the font is 18 units large, as the dock mode's.
class Editor final : public DocumentEditor
{
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override
    {
        m_text = text;
        m_cursor = std::int32_t(text.size());
    }
    void replaceText(const QString& text) override
    {
        m_text = text;
        m_cursor = 0;
    }
    std::int32_t maximumFractionDigits() const override { return m_digits; }
    void setMaximumFractionDigits(std::int32_t digits) override { m_digits = digits; }
    std::int32_t cursorLocation() const override { return m_cursor; }
    void setCursorLocation(std::int32_t location) override
    {
        m_cursor = std::clamp(location, 0, std::int32_t(m_text.size()));
    }
    double resultPaneWidth() const override { return m_width; }
    void setResultPaneWidth(double width) override { m_width = width; }
    double fontSize() const override { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    void setTextReplacedHandler(TextReplacedHandler handler) override
    {
        m_textReplaced = std::move(handler);
    }

    void type(const QString& typed)
    {
        m_text.insert(m_cursor, typed);
        m_cursor += std::int32_t(typed.size());
    }
    void backspace()
    {
        if (m_cursor > 0)
            m_text.remove(--m_cursor, 1);
    }
    // Everything selected and typed over.
    void typeOverAll(const QString& typed)
    {
        if (m_textReplaced)
            m_textReplaced(m_text);
        m_text = typed;
        m_cursor = std::int32_t(typed.size());
    }

private:
    TextReplacedHandler m_textReplaced;
    QString m_text;
    std::int32_t m_digits = 2;
    std::int32_t m_cursor = 0;
    double m_width = 200;
    double m_fontSize = 18;
};

// The texts of the earlier versions, newest first.
QStringList snapshotTexts(MainSingleController& controller)
{
    QStringList texts;
    SnapshotStore* store = controller.snapshots();
    for (const SnapshotStore::Snapshot& snapshot : store->snapshots())
        texts.append(store->read(snapshot).value_or(QString()));
    return texts;
}

// The emergency copies in a place.
QStringList copiesIn(const QString& place)
{
    return QDir(place).entryList({QStringLiteral("kalo-unsaved-*.txt")}, QDir::Files);
}

int modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                     : -1;
}

QRegularExpression startingWith(const QString& text)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(text));
}

// What "current" holds: its text (none without a file) and its width in em.
std::optional<QString> storedText()
{
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    return document ? document->text() : std::nullopt;
}

int storedEm()
{
    std::unique_ptr<CalcDoc> document = SingleCalculatorStorage().loadCalcDoc();
    return document ? document->resultPaneEm() : -1;
}

} // namespace

class TestMainSingleController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_home.reset(); }

    void firstLaunch();
    void storedDocumentIsShown();
    void resultColumnInEm_data();
    void resultColumnInEm();
    void whatCountsAsChange_data();
    void whatCountsAsChange();
    void timerSavesTyping();
    void stopSavesTextAndCursor();
    void commitDataKeepsRunning();
    void damagedCurrentIsKeptAside();
    void failedSavesAreTriedAgain();
    void editorWithoutFontSize();
    void earlierVersionsAreKept();
    void unsavedTextIsKeptAtTheEnd_data();
    void unsavedTextIsKeptAtTheEnd();
    void emergencyCopyGoesWhereItCanBeWritten();
    void emergencyCopyGoesOnceSaved();

private:
    QString cachePlace() const
    {
        return m_home->path(QStringLiteral("cache")) + QStringLiteral("/com.quellmark.kalo2");
    }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
};

void TestMainSingleController::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A line of the storage's that the test does not expect fails it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(Can't|Error|Moved|No data)")));
}

void TestMainSingleController::firstLaunch()
{
    MainSingleController controller;
    controller.start();
    QVERIFY(controller.currentDoc());
    QCOMPARE(controller.currentDoc()->fileName(), QStringLiteral("current"));
    QCOMPARE(controller.autocheckTimer()->interval(), 5000);
    QVERIFY(controller.autocheckTimer()->isActive());

    Editor editor;
    controller.setWidget(&editor);
    QCOMPARE(editor.text(), QString());
    QCOMPARE(editor.maximumFractionDigits(), 2);
    QCOMPARE(editor.resultPaneWidth(), 162.0);
    QCOMPARE(editor.cursorLocation(), 0);

    // Nothing typed, nothing written but the cursor location.
    controller.stop();
    QVERIFY(!QFile::exists(m_home->currentPath()));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 0);
    QVERIFY(QFile::exists(m_home->prefsPath()));
}

void TestMainSingleController::storedDocumentIsShown()
{
    storeDocument(QStringLiteral("price = 12\nprice * 3"), 4, 11);
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    QCOMPARE(editor.text(), QStringLiteral("price = 12\nprice * 3"));
    QCOMPARE(editor.maximumFractionDigits(), 4);
    QCOMPARE(editor.resultPaneWidth(), 198.0);
    QVERIFY(!controller.widgetHasChanges());
}

void TestMainSingleController::resultColumnInEm_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("em");
    QTest::addColumn<double>("widthAfterRestart");
    QTest::newRow("150 points is 8 em") << 150.0 << 8 << 144.0;
    QTest::newRow("171 points (9.5 em) is 10 em") << 171.0 << 10 << 180.0;
    QTest::newRow("153 points (8.5 em) is 9 em") << 153.0 << 9 << 162.0;
    QTest::newRow("180 points is 10 em") << 180.0 << 10 << 180.0;
}

void TestMainSingleController::resultColumnInEm()
{
    QFETCH(double, width);
    QFETCH(int, em);
    QFETCH(double, widthAfterRestart);
    {
        MainSingleController controller;
        controller.start();
        Editor editor;
        controller.setWidget(&editor);
        editor.setResultPaneWidth(width);
        editor.type(QStringLiteral("1"));
        controller.timerDing();
        QCOMPARE(storedEm(), em);
        controller.stop();
    }
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    QCOMPARE(editor.resultPaneWidth(), widthAfterRestart);
}

void TestMainSingleController::whatCountsAsChange_data()
{
    QTest::addColumn<std::function<void(Editor&)>>("change");
    QTest::addColumn<bool>("saved");
    QTest::newRow("typing") << std::function<void(Editor&)>([](Editor& e) {
        e.type(QStringLiteral(" + 1"));
    }) << true;
    QTest::newRow("precision") << std::function<void(Editor&)>([](Editor& e) {
        e.setMaximumFractionDigits(5);
    }) << true;
    QTest::newRow("typing then undoing it") << std::function<void(Editor&)>([](Editor& e) {
        e.type(QStringLiteral("x"));
        e.backspace();
    }) << false;
    QTest::newRow("column width") << std::function<void(Editor&)>([](Editor& e) {
        e.setResultPaneWidth(200);
    }) << false;
    QTest::newRow("cursor") << std::function<void(Editor&)>([](Editor& e) {
        e.setCursorLocation(2);
    }) << false;
    QTest::newRow("font size") << std::function<void(Editor&)>([](Editor& e) { e.setFontSize(24); })
                               << false;
}

void TestMainSingleController::whatCountsAsChange()
{
    QFETCH(std::function<void(Editor&)>, change);
    QFETCH(bool, saved);
    storeDocument(QStringLiteral("1 + 1"), 2, 9);
    const QByteArray before = readAll(m_home->currentPath());

    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    editor.setCursorLocation(5);
    change(editor);
    QCOMPARE(controller.widgetHasChanges(), saved);
    controller.timerDing();
    QCOMPARE(readAll(m_home->currentPath()) != before, saved);
    QVERIFY(!controller.widgetHasChanges());

    // Neither does stop write what does not count.
    const QByteArray afterTick = readAll(m_home->currentPath());
    controller.stop();
    QCOMPARE(readAll(m_home->currentPath()), afterTick);
}

void TestMainSingleController::timerSavesTyping()
{
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    editor.type(QStringLiteral("2 * 21"));
    // The timer's own pace, with room for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home->currentPath()), 15000);
    QCOMPARE(storedText(), QStringLiteral("2 * 21"));
}

void TestMainSingleController::stopSavesTextAndCursor()
{
    {
        MainSingleController controller;
        controller.start();
        Editor editor;
        controller.setWidget(&editor);
        editor.type(QStringLiteral("12 + 30\n7"));
        editor.setCursorLocation(3);
        controller.stop();
        QVERIFY(!controller.currentDoc());
        QVERIFY(!controller.autocheckTimer());
        controller.stop();
    }
    QCOMPARE(storedText(), QStringLiteral("12 + 30\n7"));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 3);

    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    QCOMPARE(editor.text(), QStringLiteral("12 + 30\n7"));
    QCOMPARE(editor.cursorLocation(), 3);
}

void TestMainSingleController::commitDataKeepsRunning()
{
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    editor.type(QStringLiteral("5 / 2"));
    controller.commitData();
    QCOMPARE(storedText(), QStringLiteral("5 / 2"));
    QCOMPARE(SingleCalculatorStorage().cursorLocation(), 5);

    // The session may go on: typing is still saved.
    QVERIFY(controller.autocheckTimer()->isActive());
    editor.type(QStringLiteral("0"));
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("5 / 20"));
}

void TestMainSingleController::damagedCurrentIsKeptAside()
{
    QDir().mkpath(m_home->storagePath());
    QVERIFY(writeAll(m_home->currentPath(), "<content><text>years of sums"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load post")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Moved unreadable")));
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    QCOMPARE(editor.text(), QString());
    QCOMPARE(editor.maximumFractionDigits(), 2);
    QCOMPARE(editor.resultPaneWidth(), 162.0);

    editor.type(QStringLiteral("1"));
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("1"));
    const QStringList aside =
        QDir(m_home->storagePath()).entryList(QStringList{"current.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_home->storagePath() + u'/' + aside.first()),
             QByteArray("<content><text>years of sums"));
}

void TestMainSingleController::failedSavesAreTriedAgain()
{
    MainSingleController controller;
    QSignalSpy failed(&controller, &MainSingleController::saveFailed);
    QSignalSpy recovered(&controller, &MainSingleController::saveRecovered);
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    QVERIFY(controller.storedDocumentIsWhole());
    editor.type(QStringLiteral("99"));
    controller.editorDidChange();
    QVERIFY(!controller.storedDocumentIsWhole());
    {
        ReadOnlyDirectory readOnly(m_home->storagePath());
        if (!readOnly.holds())
            QSKIP("This file system lets this user write into any directory.");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to")));
        // Nor can the first earlier version be kept.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Error creating directory")));
        controller.timerDing();
        QVERIFY(!QFile::exists(m_home->currentPath()));
        // The document matches the widget now, but it is not on disk.
        QVERIFY(!controller.widgetHasChanges());
        QVERIFY(!controller.storedDocumentIsWhole());
        // Told once, however often it is tried again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Error creating directory")));
        controller.timerDing();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), m_home->currentPath());
        QCOMPARE(recovered.size(), 0);
    }
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("99"));
    QCOMPARE(recovered.size(), 1);
    QVERIFY(controller.storedDocumentIsWhole());
    controller.timerDing();
    QCOMPARE(recovered.size(), 1);

    // And at stop, when the disk refused the last tick.
    editor.type(QStringLiteral("9"));
    {
        ReadOnlyDirectory readOnly(m_home->storagePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't write to")));
        controller.timerDing();
    }
    controller.stop();
    QCOMPARE(storedText(), QStringLiteral("999"));
}

void TestMainSingleController::editorWithoutFontSize()
{
    // Without a size the width cannot be told in em: the editor keeps its width and the
    // document its em, rather than a width of 0 or a division by 0.
    storeDocument(QStringLiteral("1"), 2, 9);
    MainSingleController controller;
    controller.start();
    Editor editor;
    editor.setFontSize(0);
    controller.setWidget(&editor);
    QCOMPARE(editor.text(), QStringLiteral("1"));
    QCOMPARE(editor.resultPaneWidth(), 200.0);

    editor.setResultPaneWidth(260);
    editor.type(QStringLiteral("2 + "));
    controller.stop();
    QCOMPARE(storedText(), QStringLiteral("2 + 1"));
    QCOMPARE(storedEm(), 9);
}

// The text found at the start, the text saved once the newest version is ten minutes old, and
// the text that typing over everything replaces; in the folder "versions" beside "current".
void TestMainSingleController::earlierVersionsAreKept()
{
    storeDocument(QStringLiteral("rent 1200"), 2, 9);
    QDateTime now = QDateTime::currentDateTimeUtc();
    MainSingleController controller;
    controller.snapshots()->setClock([&now] { return now; });
    QCOMPARE(controller.snapshots()->directory(),
             m_home->storagePath() + QStringLiteral("/versions"));
    controller.start();
    QCOMPARE(snapshotTexts(controller), QStringList({QStringLiteral("rent 1200")}));

    Editor editor;
    controller.setWidget(&editor);
    editor.setCursorLocation(9);
    editor.type(QStringLiteral(" + 300"));
    now = now.addSecs(9 * 60);
    controller.timerDing();
    QCOMPARE(snapshotTexts(controller).size(), 1);
    editor.type(QStringLiteral(" + 5"));
    now = now.addSecs(2 * 60);
    controller.timerDing();
    QCOMPARE(snapshotTexts(controller),
             QStringList({QStringLiteral("rent 1200 + 300 + 5"), QStringLiteral("rent 1200")}));

    // Already kept.
    editor.typeOverAll(QStringLiteral("oops"));
    QCOMPARE(snapshotTexts(controller).size(), 2);
    editor.type(QStringLiteral("!"));
    editor.typeOverAll(QStringLiteral("oops again"));
    QCOMPARE(snapshotTexts(controller).constFirst(), QStringLiteral("oops!"));

    // A restore or an import keeps the text it replaces, however little of it there is.
    editor.type(QStringLiteral("?"));
    QVERIFY(controller.replaceDocumentText(QStringLiteral("rent 1200")));
    QCOMPARE(editor.text(), QStringLiteral("rent 1200"));
    QCOMPARE(snapshotTexts(controller).mid(0, 2),
             QStringList({QStringLiteral("oops again?"), QStringLiteral("oops!")}));

    // After stop the editor no longer reaches the versions.
    controller.stop();
    QVERIFY(!controller.snapshots());
    editor.typeOverAll(QStringLiteral("gone"));
    QCOMPARE(SnapshotStore(m_home->storagePath() + QStringLiteral("/versions")).snapshots().size(),
             4);
}

void TestMainSingleController::unsavedTextIsKeptAtTheEnd_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a full disk") << true;
    QTest::newRow("a read-only folder") << false;
}

void TestMainSingleController::unsavedTextIsKeptAtTheEnd()
{
    QFETCH(bool, fullDisk);
    storeDocument(QStringLiteral("rent 1200"), 2, 9);
    {
        MainSingleController controller;
        controller.start();
        Editor editor;
        controller.setWidget(&editor);
        editor.setCursorLocation(9);
        editor.type(QStringLiteral(" + 300"));
        std::unique_ptr<FullDirectory> full;
        std::unique_ptr<ReadOnlyDirectory> readOnly;
        if (fullDisk) {
            full = std::make_unique<FullDirectory>(m_home->storagePath());
            if (!full->holds())
                QSKIP("No full disk or read-only folder can be had here.");
        } else {
            readOnly = std::make_unique<ReadOnlyDirectory>(m_home->storagePath());
            if (!readOnly->holds())
                QSKIP("This file system lets this user write into any directory.");
        }
        QTest::ignoreMessage(QtWarningMsg, cantWriteTo(m_home->currentPath()));
        controller.timerDing();
        QVERIFY(controller.savesFail());
        QTest::ignoreMessage(QtWarningMsg, cantWriteTo(m_home->currentPath()));
        QVERIFY(!controller.saveNow());
        // Never a part of it where the whole was.
        QCOMPARE(storedText(), QStringLiteral("rent 1200"));

        // Ending now: the last save fails too, and the text goes where Kalo can still write.
        for (const QString& path : {m_home->currentPath(), m_home->prefsPath()})
            QTest::ignoreMessage(QtWarningMsg, cantWriteTo(path));
        QTest::ignoreMessage(
            QtWarningMsg, startingWith(QStringLiteral("Kept the text that could not be saved in ") +
                                       cachePlace() + QStringLiteral("/kalo-unsaved-")));
        controller.stop();
        const QStringList copies = copiesIn(cachePlace());
        QCOMPARE(copies.size(), 1);
        const QString copy = cachePlace() + u'/' + copies.first();
        QCOMPARE(readAll(copy), QByteArray("rent 1200 + 300"));
        QCOMPARE(modeOf(copy), 0600);
        QCOMPARE(modeOf(cachePlace()), 0700);
    }

    // Room again: the next start makes the text the newest earlier version and offers it.
    QCOMPARE(storedText(), QStringLiteral("rent 1200"));
    {
        MainSingleController next;
        next.start();
        const std::optional<MainSingleController::RecoveredText>& recovered = next.recoveredText();
        QVERIFY(recovered);
        QCOMPARE(recovered->text, QStringLiteral("rent 1200 + 300"));
        QVERIFY(recovered->keptAsVersion);
        QVERIFY(qAbs(recovered->time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QCOMPARE(snapshotTexts(next),
                 QStringList({QStringLiteral("rent 1200 + 300"), QStringLiteral("rent 1200")}));
        QCOMPARE(copiesIn(cachePlace()), QStringList());
        next.stop();
    }
    // Offered once.
    MainSingleController third;
    third.start();
    QVERIFY(!third.recoveredText());
}

void TestMainSingleController::emergencyCopyGoesWhereItCanBeWritten()
{
    // A place that cannot be written, one that cannot even be made, then one that can.
    const QString locked = m_home->path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString blocker = m_home->path(QStringLiteral("blocker"));
    QVERIFY(writeAll(blocker, "a file"));
    const QString open = m_home->path(QStringLiteral("open"));
    const EmergencyCopies copies({locked, blocker + QStringLiteral("/kalo"), open});
    ReadOnlyDirectory readOnlyLocked(locked);
    if (!readOnlyLocked.holds())
        QSKIP("This file system lets this user write into any directory.");

    storeDocument(QStringLiteral("1"), 2, 9);
    MainSingleController controller;
    controller.setEmergencyCopies(copies);
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    editor.type(QStringLiteral("2 + "));
    ReadOnlyDirectory readOnly(m_home->storagePath());
    for (const QString& path : {m_home->currentPath(), m_home->currentPath(), m_home->prefsPath()})
        QTest::ignoreMessage(QtWarningMsg, cantWriteTo(path));
    QTest::ignoreMessage(QtWarningMsg,
                         startingWith(QStringLiteral("Kept the text that could not be saved in ") +
                                      open + QStringLiteral("/kalo-unsaved-")));
    controller.timerDing();
    controller.stop();
    QCOMPARE(copiesIn(locked), QStringList());
    QCOMPARE(copiesIn(open).size(), 1);
    QCOMPARE(readAll(open + u'/' + copiesIn(open).first()), QByteArray("2 + 1"));

    // Nowhere at all: said in the log, and the end goes on.
    MainSingleController stuck;
    stuck.setEmergencyCopies(EmergencyCopies({locked, blocker + QStringLiteral("/kalo")}));
    stuck.start();
    Editor other;
    stuck.setWidget(&other);
    other.type(QStringLiteral("3"));
    for (const QString& path : {m_home->currentPath(), m_home->prefsPath()})
        QTest::ignoreMessage(QtWarningMsg, cantWriteTo(path));
    QTest::ignoreMessage(QtWarningMsg,
                         startingWith(QStringLiteral("Can't keep the text that could not be saved "
                                                     "anywhere: ") +
                                      locked + QStringLiteral("/kalo-unsaved-")));
    stuck.stop();
    QCOMPARE(copiesIn(locked), QStringList());
}

void TestMainSingleController::emergencyCopyGoesOnceSaved()
{
    // The session ends while saves fail, and the session manager lets Kalo run on after all.
    storeDocument(QStringLiteral("1"), 2, 9);
    MainSingleController controller;
    controller.start();
    Editor editor;
    controller.setWidget(&editor);
    editor.type(QStringLiteral("2 + "));
    {
        ReadOnlyDirectory readOnly(m_home->storagePath());
        if (!readOnly.holds())
            QSKIP("This file system lets this user write into any directory.");
        for (const QString& path : {m_home->currentPath(), m_home->prefsPath(),
                                    m_home->currentPath(), m_home->prefsPath()})
            QTest::ignoreMessage(QtWarningMsg, cantWriteTo(path));
        QTest::ignoreMessage(QtWarningMsg,
                             startingWith(QStringLiteral("Kept the text that could not be saved")));
        controller.commitData();
        // The same text is kept once.
        controller.commitData();
        QCOMPARE(copiesIn(cachePlace()).size(), 1);
    }
    // The next save works: the document on disk holds it all, and the copy goes.
    controller.timerDing();
    QCOMPARE(storedText(), QStringLiteral("2 + 1"));
    QCOMPARE(copiesIn(cachePlace()), QStringList());
    controller.stop();
    QCOMPARE(copiesIn(cachePlace()), QStringList());

    // A copy that a later save of that run made needless goes at the next start unoffered.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kept the text")));
    EmergencyCopies(QStringList{cachePlace()}).write(QStringLiteral("2 + 1"));
    MainSingleController next;
    next.start();
    QVERIFY(!next.recoveredText());
    QCOMPARE(copiesIn(cachePlace()), QStringList());
}

KALO_TEST_GUILESS_MAIN(TestMainSingleController)
#include "tst_mainsinglecontroller.moc"
