// SPDX-License-Identifier: GPL-3.0-or-later
// The real kalo as a screen reader meets it: an accessibility bus of the desktop's own kind
// (at-spi2-core's launcher) on the private session bus, kalo holding the sample document, and
// a client that lists what it finds of kalo's window on that bus.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace KaloProcessSupport;

namespace
{

// The accessibility bus, started as a desktop session starts it, and ended with the test.
class AccessibilityBus
{
public:
    ~AccessibilityBus()
    {
        if (m_launcher.state() == QProcess::NotRunning)
            return;
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(patience))
            m_launcher.kill();
    }
    bool start()
    {
        m_launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        m_launcher.start(QStringLiteral(KALO_ATSPI_BUS_LAUNCHER),
                         {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted(patience))
            return false;
        // Up once it answers on the session bus with the address of its own.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < patience) {
            const Run address =
                run(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                     QStringLiteral("org.a11y.Bus.GetAddress")});
            if (address.status == 0 && address.output.contains(u"unix:"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QProcess m_launcher;
};

// A document as kalo's current document, so that kalo starts with it.
void storeDocument(const KaloHome& home, const QString& text)
{
    QVERIFY(QDir().mkpath(home.storagePath()));
    CalcDoc document;
    document.setText(text);
    document.setMaxFractionDigits(2);
    QVERIFY(document.saveToURL(QUrl::fromLocalFile(home.currentPath())));
}

// What the client reads of kalo now, once a line holds `wanted`.
QStringList readKalo(const QString& wanted = QStringLiteral(", result "))
{
    const Run client = run(
        QStringLiteral(KALO_SYSTEM_PYTHON),
        {QStringLiteral(KALO_ATSPI_DUMP), QStringLiteral("kalo2"), QStringLiteral("30"), wanted});
    qInfo("What the client read:\n%s", qPrintable(client.output));
    return client.output.split(u'\n');
}

bool anyLine(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&](const QString& line) { return expression.match(line).hasMatch(); });
}

} // namespace

class TestAtspiEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void screenReaderReadsTextAndResults();
    void keysOpenTheMenus_data();
    void keysOpenTheMenus();
};

void TestAtspiEndToEnd::initTestCase()
{
    // Qt speaks to the accessibility bus without waiting for a screen reader to ask, and
    // numbers are grouped the American way.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("LC_ALL", "en_US.UTF-8");
    qunsetenv("LANGUAGE");
}

void TestAtspiEndToEnd::screenReaderReadsTextAndResults()
{
    AccessibilityBus bus;
    QVERIFY(bus.start());
    KaloHome home;
    storeDocument(home, QStringLiteral("Rent: 1200\n1/3\nBig: 2^70\n"));
    KaloProcess kalo(home);
    QVERIFY(kalo.start());

    const QStringList lines = readKalo();
    // The window is a frame with its title; the text has a name and holds the document.
    QVERIFY(lines.value(0).startsWith(u"frame | name='Kalo'"));
    QVERIFY(anyLine(lines, QStringLiteral("text \\| name='Calculations' .*Rent: 1200")));
    // Each result by its line, with its value as shown and the full value.
    QVERIFY(anyLine(lines, QStringLiteral("push button \\| name='Rent: 1200, result 1,200' \\| "
                                          "value='1200.0' \\| text='1,200'$")));
    QVERIFY(anyLine(lines, QStringLiteral("push button \\| name='1÷3, result 0.33' \\| "
                                          "value='0.33' \\| text='0.33'$")));
    // A value too long for the column: in full where it shows less.
    QVERIFY(anyLine(lines, QStringLiteral("push button \\| name='Big: 2\\^70, result "
                                          "(1,180,591,620,717,411,303,424'|.*description='Full "
                                          "value 1,180,591,620,717,411,303,424')")));
    // The title bar's controls are named buttons too.
    for (const char* name : {"Close", "Minimise", "Zoom", "Menu", "Switch to menu bar"}) {
        const QString wanted = QStringLiteral("push button | name='%1'").arg(QLatin1String(name));
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString& line) { return line.contains(wanted); }),
                 name);
    }

    // Preferences opens from the keyboard, and Quit's shortcut works there too.
    kalo.key({QStringLiteral("ctrl+comma")});
    QString preferences;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(preferences = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^Preferences")}))
             .isEmpty(),
        patience);
    QVERIFY(anyLine(readKalo(QStringLiteral("frame | name='Preferences")),
                    QStringLiteral("^frame \\| name='Preferences")));
    focusWindow(preferences.section(u'\n', 0, 0));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    QVERIFY(kalo.finishesNormally());
}

void TestAtspiEndToEnd::keysOpenTheMenus_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("mainMenu"); // else the text's context menu
    QTest::newRow("F10") << "F10" << true;
    QTest::newRow("Shift+F10") << "shift+F10" << false;
    QTest::newRow("Menu key") << "Menu" << false;
}

// On a real X server, keys as a person presses them: Kalo's menu drops from the title bar's
// menu button, the text's own menu opens at the text; Escape closes them and the text is as it
// was.
void TestAtspiEndToEnd::keysOpenTheMenus()
{
    QFETCH(QString, key);
    QFETCH(bool, mainMenu);
    KaloHome home;
    storeDocument(home, QStringLiteral("12 * 3\nrent 1200"));
    KaloProcess kalo(home);
    QVERIFY(kalo.start());
    kalo.key({QStringLiteral("ctrl+End")});
    QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("0\t= 1,200\n")));
    const QString pid = QString::number(kalo.process().processId());
    const auto windows = [&] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), pid, QStringLiteral("--classname"),
                        QStringLiteral(".")})
            .split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList before = windows();
    kalo.key({key});
    QStringList after;
    QTRY_VERIFY_WITH_TIMEOUT((after = windows()).size() == before.size() + 1, patience);
    QString menu;
    for (const QString& window : after)
        if (!before.contains(window))
            menu = window;
    const QRect opened = windowFrame(menu);
    const QRect kaloFrame = kalo.windowFrame();
    saveScreen(QStringLiteral("kalo-keys-%1.png").arg(key));
    if (mainMenu) {
        // Under the menu button, 37 points from the window's right edge.
        QVERIFY2(std::abs(opened.top() - (kaloFrame.top() + 1 + 20)) <= 4,
                 qPrintable(QString::number(opened.top() - kaloFrame.top())));
        QVERIFY(opened.left() <= kaloFrame.right() - 37 &&
                opened.right() >= kaloFrame.right() - 37);
    } else {
        // Below the text cursor, at the end of the first lines.
        QVERIFY(opened.top() > kaloFrame.top() + 25 && opened.top() < kaloFrame.top() + 140);
        QVERIFY(opened.left() < kaloFrame.left() + kaloFrame.width() / 2);
    }
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(windows().size() == before.size(), patience);
    kalo.key({QStringLiteral("ctrl+q")});
    QVERIFY(kalo.finishesNormally());
    QCOMPARE(home.storedText(), std::optional<QString>(QStringLiteral("12 * 3\nrent 1200")));
}

KALO_TEST_MAIN(TestAtspiEndToEnd)
#include "tst_atspi_endtoend.moc"
