// SPDX-License-Identifier: GPL-3.0-or-later
// The real kalo program on an X server of its own with a private home: what is typed reaches
// the disk through the autosave and at every ordinary end, comes back at the next start with
// the cursor where it was, a damaged document is kept aside, and a text typed over and quit
// comes back from the earlier versions.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace KaloProcessSupport;

namespace QTest
{
template<> inline char* toString(const std::optional<QString>& value)
{
    return value ? QTest::toString(*value) : qstrdup("<none>");
}
} // namespace QTest

class TestKaloEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<KaloHome>(); }
    void cleanup() { m_home.reset(); }

    void autosaveSurvivesKill();
    void ordinaryEndSavesTextAndCursor_data();
    void ordinaryEndSavesTextAndCursor();
    void damagedDocumentIsKeptAside();
    void closingTheWindowQuitsAndSaves();
    void firstStartAndTheNext();
    void earlierVersionRestoredAfterRestart();

private:
    std::unique_ptr<KaloHome> m_home;
};

void TestKaloEndToEnd::autosaveSurvivesKill()
{
    const QString typed = QStringLiteral("price: 12 + 30\ntax 19 * 2 - 1");
    {
        KaloProcess kalo(*m_home);
        QVERIFY(kalo.start());
        kalo.type(typed);
        // No end of the process saves here: only the timer can have written this.
        QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(), std::optional<QString>(typed), patience);
        kalo.kill();
    }
    QVERIFY(!m_home->storedCursorLocation());

    // The second run shows the stored text: had it started empty, its end would store that.
    KaloProcess again(*m_home);
    QVERIFY(again.start());
    again.type(QStringLiteral("x"));
    QVERIFY(again.selectCharacterBeforeCursor(QStringLiteral("x")));
    QVERIFY(again.signal(SIGTERM));
    QVERIFY(again.finishesNormally());
    // Without a stored cursor location the cursor starts at the beginning.
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("x") + typed));
}

void TestKaloEndToEnd::ordinaryEndSavesTextAndCursor_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestKaloEndToEnd::ordinaryEndSavesTextAndCursor()
{
    QFETCH(int, signalNumber);
    const QString typed = QStringLiteral("1 + 2\n3 / 4\nabc");
    // Between "a" and "b": the selection's end.
    const qint64 cursor = typed.size() - 2;
    {
        KaloProcess kalo(*m_home);
        QVERIFY(kalo.start());
        kalo.type(typed);
        kalo.key({QStringLiteral("Left"), QStringLiteral("Left")});
        QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("a")));
        QVERIFY(kalo.signal(signalNumber));
        QVERIFY(kalo.finishesNormally());
    }
    QCOMPARE(m_home->storedText(), std::optional<QString>(typed));
    QCOMPARE(m_home->storedCursorLocation(), std::optional<qint64>(cursor));

    // The next run puts the cursor back: typing goes in where it was.
    KaloProcess again(*m_home);
    QVERIFY(again.start());
    again.type(QStringLiteral("Z"));
    QVERIFY(again.selectCharacterBeforeCursor(QStringLiteral("Z")));
    QVERIFY(again.signal(SIGTERM));
    QVERIFY(again.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("1 + 2\n3 / 4\naZbc")));
}

void TestKaloEndToEnd::damagedDocumentIsKeptAside()
{
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<content><text>rent 1200\nfood 3";
    QVERIFY(QDir().mkpath(m_home->storagePath()));
    {
        QFile file(m_home->currentPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const QStringList aside = QDir(m_home->storagePath())
                                  .entryList({QStringLiteral("current.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^current\\.unreadable-\\d{8}-\\d{6}$"))
                .match(aside.first())
                .hasMatch());
    QFile kept(QDir(m_home->storagePath()).filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);

    // A new, empty document: what is typed is all that is stored.
    kalo.type(QStringLiteral("7 * 6"));
    QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(), std::optional<QString>(QStringLiteral("7 * 6")),
                              patience);
    QVERIFY(kalo.signal(SIGTERM));
    QVERIFY(kalo.finishesNormally());
    const QString log = kalo.standardError();
    QVERIFY2(log.contains(m_home->currentPath() + QStringLiteral(" aside")) &&
                 log.contains(aside.first()),
             qPrintable(log));
}

void TestKaloEndToEnd::closingTheWindowQuitsAndSaves()
{
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    kalo.type(QStringLiteral("2 * 21"));
    // The close button, the first of the title bar's round buttons: X events come in order,
    // so the click follows the keys.
    kalo.click(QPoint(1 + 10 + 6, 1 + 12));
    QVERIFY(kalo.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("2 * 21")));
    QCOMPARE(m_home->storedCursorLocation(), std::optional<qint64>(6));
}

void TestKaloEndToEnd::firstStartAndTheNext()
{
    m_home->makeFirstStart();
    QFile sample(QStringLiteral(KALO_SAMPLE_PATH));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QString sampleText = QString::fromUtf8(sample.readAll());
    QRect frame;
    {
        KaloProcess kalo(*m_home);
        QVERIFY(kalo.start());
        // The content area, 460 by 400, centred on the 1440 by 900 screen under a 24-point
        // title bar and a one-point border.
        frame = kalo.windowFrame();
        QCOMPARE(frame, QRect(489, 225, 462, 426));
        QTRY_COMPARE_WITH_TIMEOUT(kalo.visibleWindows().size(), 2, patience);
        QTest::qWait(500); // only for the picture: results arrive after the first paint
        saveScreen(QStringLiteral("kalo-first-start.png"));
        // Continue is the sheet's default button.
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(kalo.visibleWindows().size(), 1, patience);
        saveScreen(QStringLiteral("kalo-after-welcome.png"));
        // Moved by its title bar, as a person would drag it.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), kalo.windowId(),
                 QStringLiteral("200"), QStringLiteral("10"), QStringLiteral("mousedown"),
                 QStringLiteral("1"), QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                 QStringLiteral("-100"), QStringLiteral("-50"), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(kalo.windowFrame() != frame, patience);
        frame = kalo.windowFrame();
        kalo.click(QPoint(1 + 10 + 6, 1 + 12));
        QVERIFY(kalo.finishesNormally());
    }
    QCOMPARE(m_home->storedText(), std::optional<QString>(sampleText));

    KaloProcess again(*m_home);
    QVERIFY(again.start());
    QCOMPARE(again.windowFrame(), frame);
    QTest::qWait(500); // a sheet would show with the window
    QCOMPARE(again.visibleWindows().size(), 1);
    saveScreen(QStringLiteral("kalo-second-start.png"));
    QVERIFY(again.signal(SIGTERM));
    QVERIFY(again.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(sampleText));
}

void TestKaloEndToEnd::earlierVersionRestoredAfterRestart()
{
    const QString typed = QStringLiteral("rent 1200\nfood 3*4");
    {
        KaloProcess kalo(*m_home);
        QVERIFY(kalo.start());
        kalo.type(typed);
        QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(), std::optional<QString>(typed), patience);
        // Everything selected and typed over, then quit: undo ends with the process.
        kalo.key({QStringLiteral("ctrl+a")});
        kalo.type(QStringLiteral("oops"));
        QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("s")));
        QVERIFY(kalo.signal(SIGTERM));
        QVERIFY(kalo.finishesNormally());
    }
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("oops")));

    KaloProcess again(*m_home);
    QVERIFY(again.start());
    // The title bar's menu button, then "Earlier Versions…", the first item after Copy Result
    // and Preferences….
    const QRect frame = again.windowFrame();
    again.click(QPoint(frame.width() - 1 - 30 - 8, 1 + 12));
    QTest::qWait(500);
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
             QStringLiteral("Down"), QStringLiteral("Return")});
    QString versions;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(versions = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral("^Earlier Versions$")}))
             .isEmpty(),
        patience);
    versions = versions.section(QLatin1Char('\n'), 0, 0);
    // Newest first: the text at this start, then the one typed over. Return restores.
    focusWindow(versions);
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(), std::optional<QString>(typed), patience);

    // And the restore goes back with Ctrl+Z.
    again.key({QStringLiteral("ctrl+z")});
    QTRY_COMPARE_WITH_TIMEOUT(m_home->storedText(), std::optional<QString>(QStringLiteral("oops")),
                              patience);
    QVERIFY(again.signal(SIGTERM));
    QVERIFY(again.finishesNormally());
}

KALO_TEST_MAIN(TestKaloEndToEnd)
#include "tst_kalo_endtoend.moc"
