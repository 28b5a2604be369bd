// SPDX-License-Identifier: GPL-3.0-or-later
// The real kalo program on stored files that a tool or a disk error can leave behind: each
// starts, shows its window and ends on a quit signal, however large; a document too large to
// open is kept aside and the user is told; a quit signal, the close button or Ctrl+Q at any
// moment of the load of a large document ends Kalo at once with the document whole; a save
// that fails is told once and tried again; and what could not be saved when Kalo ends (on a
// full disk, a tmpfs the test fills, or in a read-only folder) outlives the end and is offered
// at the next start.
#include "GuiTestMain.h"
#include "KaloProcess.h"
#include "SnapshotStore.h"
#include "StorageTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace KaloProcessSupport;

namespace
{

// An ordinary end comes well within this; a program that never ends is the fault looked for.
constexpr int endDeadline = 5000;

// head, then `open` and `close` each `times` over (nesting, or a long run of lines), then tail:
// files of any size without holding them in memory.
bool writeRepeated(const QString& path, const QByteArray& head, const QByteArray& open,
                   const QByteArray& close, qint64 times, const QByteArray& tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    for (const QByteArray& unit : {open, close}) {
        if (unit.isEmpty())
            continue;
        constexpr qint64 perChunk = 1 << 16;
        const QByteArray chunk = unit.repeated(perChunk);
        for (qint64 left = times; left > 0; left -= perChunk) {
            const QByteArray part = left >= perChunk ? chunk : unit.repeated(left);
            if (file.write(part) != part.size())
                return false;
        }
    }
    return file.write(tail) == tail.size();
}

QByteArray manyAttributes(int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    return attributes;
}

// The titles of the process's visible windows besides the calculator's.
QStringList otherWindowTitles(KaloProcess& kalo)
{
    QStringList titles;
    for (const QString& window : kalo.visibleWindows()) {
        if (window != kalo.windowId())
            titles.append(xdotool({QStringLiteral("getwindowname"), window}));
    }
    return titles;
}

// The process's visible window whose title begins so (Qt adds the application's name);
// empty when it shows none.
QString windowTitled(KaloProcess& kalo, const QString& title)
{
    for (const QString& window : kalo.visibleWindows()) {
        if (xdotool({QStringLiteral("getwindowname"), window}).startsWith(title))
            return window;
    }
    return QString();
}

bool endsOnSignal(KaloProcess& kalo, int signalNumber)
{
    return kalo.signal(signalNumber) && kalo.process().waitForFinished(endDeadline) &&
           kalo.process().exitStatus() == QProcess::NormalExit && kalo.process().exitCode() == 0;
}

const QByteArray documentHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content>";

} // namespace

class TestStoredFilesEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<KaloHome>();
        QVERIFY(QDir().mkpath(m_home->storagePath()));
    }
    void cleanup() { m_home.reset(); }

    void hostileStoredFileStartsAndEnds_data();
    void hostileStoredFileStartsAndEnds();
    void quitDuringTheLoadOfALargeDocument_data();
    void quitDuringTheLoadOfALargeDocument();
    void failingSaveIsToldOnceAndTriedAgain();
    void unsavedTextOutlivesTheEnd_data();
    void unsavedTextOutlivesTheEnd();

private:
    std::unique_ptr<KaloHome> m_home;
};

void TestStoredFilesEndToEnd::hostileStoredFileStartsAndEnds_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<qint64>("times");
    QTest::addColumn<QByteArray>("tail");
    // "too-large", "unreadable" or empty: the name "current" is kept aside under, if any.
    QTest::addColumn<QString>("keptAside");

    const QString current = QStringLiteral("current");
    QTest::newRow("prefs.plist of 100,000 nested arrays")
        << QStringLiteral("prefs.plist")
        << QByteArray("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">") << QByteArray("<array>")
        << QByteArray("</array>") << qint64(100'000) << QByteArray("</plist>\n") << QString();
    QTest::newRow("text element with 300,000 attributes")
        << current << documentHead + "<text" + manyAttributes(300'000) + ">1 + 1</text>"
        << QByteArray() << QByteArray() << qint64(0) << QByteArray("</content>\n")
        << QStringLiteral("unreadable");
    for (const char* digits : {"2147483647", "99999999999"}) {
        QTest::addRow("maxfrdigits %s", digits)
            << current
            << documentHead + "<text>1/3</text><maxfrdigits>" + digits +
                   "</maxfrdigits><resultPaneEm>9</resultPaneEm>"
            << QByteArray() << QByteArray() << qint64(0) << QByteArray("</content>\n") << QString();
    }
    QTest::newRow("10,000,000 nested elements after the text")
        << current << documentHead + "<text>1 + 1</text>" << QByteArray("<a>") << QByteArray("</a>")
        << qint64(10'000'000) << QByteArray("</content>\n") << QStringLiteral("too-large");
    QTest::newRow("100 MB of valid text")
        << current << documentHead + "<text>" << QByteArray("rent 1200 + 12.5\n") << QByteArray()
        << qint64(100'000'000 / 17) << QByteArray("</text></content>\n")
        << QStringLiteral("too-large");
}

void TestStoredFilesEndToEnd::hostileStoredFileStartsAndEnds()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    QFETCH(qint64, times);
    QFETCH(QByteArray, tail);
    QFETCH(QString, keptAside);
    const QString path = QDir(m_home->storagePath()).filePath(fileName);
    QVERIFY(writeRepeated(path, head, open, close, times, tail));
    const qint64 size = QFileInfo(path).size();

    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const QDir storage(m_home->storagePath());
    const QStringList aside =
        storage.entryList({QStringLiteral("current.*-*")}, QDir::Files | QDir::Hidden);
    if (keptAside.isEmpty()) {
        QCOMPARE(aside, QStringList());
        // Nothing is set aside, so nobody is told anything.
        QTest::qWait(500);
        QCOMPARE(otherWindowTitles(kalo), QStringList());
    } else {
        QCOMPARE(aside.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^current\\.%1-\\d{8}-\\d{6}$").arg(keptAside))
                     .match(aside.first())
                     .hasMatch(),
                 qPrintable(aside.first()));
        // Kept whole: not a byte of it was read into a document that could be saved over it.
        QCOMPARE(QFileInfo(storage.filePath(aside.first())).size(), size);
        QTRY_COMPARE_WITH_TIMEOUT(otherWindowTitles(kalo).size(), 1, patience);
        QVERIFY2(otherWindowTitles(kalo).first().startsWith(QStringLiteral("Document Kept Aside")),
                 qPrintable(otherWindowTitles(kalo).first()));
        saveScreen(QStringLiteral("kalo-document-kept-aside.png"));
    }
    QVERIFY(endsOnSignal(kalo, SIGTERM));
}

void TestStoredFilesEndToEnd::quitDuringTheLoadOfALargeDocument_data()
{
    QTest::addColumn<QString>("how");
    // How long after the window shows the request comes.
    QTest::addColumn<int>("delay");
    QTest::newRow("SIGTERM as the window shows") << QStringLiteral("SIGTERM") << 0;
    QTest::newRow("SIGINT a second later") << QStringLiteral("SIGINT") << 1000;
    QTest::newRow("SIGHUP three seconds later") << QStringLiteral("SIGHUP") << 3000;
    QTest::newRow("close button") << QStringLiteral("close button") << 1000;
    QTest::newRow("Ctrl+Q") << QStringLiteral("Ctrl+Q") << 2000;
}

void TestStoredFilesEndToEnd::quitDuringTheLoadOfALargeDocument()
{
    QFETCH(QString, how);
    QFETCH(int, delay);
    // Well under the size limit, and yet a minute of styling and layout.
    const QString path = m_home->currentPath();
    QVERIFY(writeRepeated(path, documentHead + "<text>",
                          QByteArray("groceries 12.50 + 3.20 * 2 - 7.80 / 4\n"), QByteArray(),
                          qint64(3'000'000 / 38), QByteArray("</text></content>\n")));
    const QByteArray stored = StorageTestSupport::readAll(path);

    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    QTest::qWait(delay);
    const QMap<QString, int> signalNumbers = {
        {QStringLiteral("SIGTERM"), SIGTERM},
        {QStringLiteral("SIGINT"), SIGINT},
        {QStringLiteral("SIGHUP"), SIGHUP},
    };
    if (signalNumbers.contains(how)) {
        QVERIFY(kalo.signal(signalNumbers.value(how)));
    } else if (how == u"close button") {
        // The first of the title bar's round buttons.
        kalo.click(QPoint(1 + 10 + 6, 1 + 12));
    } else {
        kalo.key({QStringLiteral("ctrl+q")});
    }
    QVERIFY(kalo.process().waitForFinished(endDeadline));
    QCOMPARE(kalo.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(kalo.process().exitCode(), 0);
    // Never a part of it: the document on disk is the one that was loaded.
    QCOMPARE(StorageTestSupport::readAll(path), stored);
    QCOMPARE(QDir(m_home->storagePath())
                 .entryList({QStringLiteral("current*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("current")});
}

void TestStoredFilesEndToEnd::failingSaveIsToldOnceAndTriedAgain()
{
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const QString notSaved = QStringLiteral("Document Not Saved");
    {
        StorageTestSupport::ReadOnlyDirectory readOnly(m_home->storagePath());
        if (!readOnly.holds())
            QSKIP("This file system lets this user write into any directory.");
        kalo.type(QStringLiteral("12 * 3"));
        QTRY_COMPARE_WITH_TIMEOUT(otherWindowTitles(kalo).size(), 1, patience);
        QVERIFY2(otherWindowTitles(kalo).first().startsWith(notSaved),
                 qPrintable(otherWindowTitles(kalo).first()));
        saveScreen(QStringLiteral("kalo-document-not-saved.png"));
        // Later ticks try again, still in vain, and tell nothing new; more typing neither.
        kalo.type(QStringLiteral(" + 1"));
        QTest::qWait(11000);
        QCOMPARE(otherWindowTitles(kalo).size(), 1);
        QVERIFY(!QFile::exists(m_home->currentPath()));
    }
    // The next tick saves what the window holds, and the message goes with the failure.
    QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(),
                              std::optional<QString>(QStringLiteral("12 * 3 + 1")), patience);
    QTRY_COMPARE_WITH_TIMEOUT(otherWindowTitles(kalo), QStringList(), patience);
    QVERIFY(endsOnSignal(kalo, SIGTERM));
}

void TestStoredFilesEndToEnd::unsavedTextOutlivesTheEnd_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("how");
    QTest::newRow("a full disk, SIGTERM") << true << QStringLiteral("SIGTERM");
    QTest::newRow("a full disk, SIGHUP") << true << QStringLiteral("SIGHUP");
    QTest::newRow("a full disk, Ctrl+Q") << true << QStringLiteral("Ctrl+Q");
    QTest::newRow("a read-only folder, SIGINT") << false << QStringLiteral("SIGINT");
    QTest::newRow("a read-only folder, the close button")
        << false << QStringLiteral("close button");
}

void TestStoredFilesEndToEnd::unsavedTextOutlivesTheEnd()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, how);
    StorageTestSupport::storeDocument(QStringLiteral("rent 1200"), 2, 9);
    const QString cache =
        m_home->path(QStringLiteral("cache")) + QStringLiteral("/com.quellmark.kalo2");
    {
        std::unique_ptr<StorageTestSupport::FullDirectory> full;
        std::unique_ptr<StorageTestSupport::ReadOnlyDirectory> readOnly;
        if (fullDisk) {
            full = std::make_unique<StorageTestSupport::FullDirectory>(m_home->storagePath());
            if (full->kind() != u"a full tmpfs")
                QSKIP("No full disk can be had here: it takes root and a tmpfs.");
        } else {
            readOnly =
                std::make_unique<StorageTestSupport::ReadOnlyDirectory>(m_home->storagePath());
            if (!readOnly->holds())
                QSKIP("This file system lets this user write into any directory.");
        }
        KaloProcess kalo(*m_home);
        QVERIFY(kalo.start());
        kalo.key({QStringLiteral("ctrl+End")});
        kalo.type(QStringLiteral("\nnotes"));
        QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("s")));
        if (how.startsWith(u"SIG")) {
            const QMap<QString, int> numbers = {{QStringLiteral("SIGTERM"), SIGTERM},
                                                {QStringLiteral("SIGINT"), SIGINT},
                                                {QStringLiteral("SIGHUP"), SIGHUP}};
            QVERIFY(kalo.signal(numbers.value(how)));
        } else {
            if (how == u"Ctrl+Q")
                kalo.key({QStringLiteral("ctrl+q")});
            else
                kalo.click(QPoint(1 + 10 + 6, 1 + 12));
            // Asked first: the document cannot be saved.
            QString question;
            QTRY_VERIFY_WITH_TIMEOUT(
                !(question = windowTitled(kalo, QStringLiteral("Quit Without Saving?"))).isEmpty(),
                patience);
            saveScreen(QStringLiteral("kalo-quit-without-saving.png"));
            focusWindow(question);
            xdotool({QStringLiteral("key"), QStringLiteral("alt+q")});
        }
        QVERIFY(kalo.finishesNormally());
        // Told in the log, and kept where Kalo could still write.
        const QString log = kalo.standardError();
        QVERIFY2(log.contains(QStringLiteral("Kept the text that could not be saved in ") + cache +
                              QStringLiteral("/kalo-unsaved-")),
                 qPrintable(log));
        const QStringList copies =
            QDir(cache).entryList({QStringLiteral("kalo-unsaved-*.txt")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(StorageTestSupport::readAll(cache + u'/' + copies.first()),
                 QByteArray("rent 1200\nnotes"));
    }
    // Room again: the next start offers the text, which is the newest earlier version now.
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("rent 1200")));
    KaloProcess next(*m_home);
    QVERIFY(next.start());
    QTRY_VERIFY_WITH_TIMEOUT(!windowTitled(next, QStringLiteral("Unsaved Text Kept")).isEmpty(),
                             patience);
    saveScreen(QStringLiteral("kalo-unsaved-text-kept.png"));
    const SnapshotStore versions(m_home->storagePath() + QStringLiteral("/versions"));
    QCOMPARE(versions.read(versions.snapshots().constFirst()),
             std::optional<QString>(QStringLiteral("rent 1200\nnotes")));
    QVERIFY(QDir(cache).entryList({QStringLiteral("kalo-unsaved-*.txt")}, QDir::Files).isEmpty());
    QVERIFY(endsOnSignal(next, SIGTERM));
}

KALO_TEST_MAIN(TestStoredFilesEndToEnd)
#include "tst_storedfiles_endtoend.moc"
