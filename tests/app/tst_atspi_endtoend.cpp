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

// The sample document as kalo's current document, so that kalo starts with it.
void storeSample(const KaloHome& home)
{
    QFile sample(QStringLiteral(KALO_SAMPLE_PATH));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QVERIFY(QDir().mkpath(home.storagePath()));
    CalcDoc document;
    document.setText(QString::fromUtf8(sample.readAll()));
    document.setMaxFractionDigits(2);
    QVERIFY(document.saveToURL(QUrl::fromLocalFile(home.currentPath())));
}

} // namespace

class TestAtspiEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void screenReaderReadsTextAndResults();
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
    storeSample(home);
    KaloProcess kalo(home);
    QVERIFY(kalo.start());

    const Run client = run(QStringLiteral(KALO_SYSTEM_PYTHON),
                           {QStringLiteral(KALO_ATSPI_DUMP), QStringLiteral("kalo2")});
    qInfo("What the client read:\n%s", qPrintable(client.output));
    QCOMPARE(client.status, 0);
    const QStringList lines = client.output.split(u'\n');
    // The text as the editor holds it, the label and its number included.
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.contains(u"text") && line.contains(u"Rent: 1200");
    }));
    // Each result with its line and value: "Rent: 1200" is the fourth line.
    const QRegularExpression rent(
        QStringLiteral("push button \\| name='Result of line 4' .*1,200"));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [&](const QString& line) { return rent.match(line).hasMatch(); }));
    // A result worked out from a variable: "Interest: 1000 * rate%" is the tenth line.
    const QRegularExpression interest(
        QStringLiteral("push button \\| name='Result of line 10' .*text='45'$"));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [&](const QString& line) { return interest.match(line).hasMatch(); }));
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
    focusWindow(preferences.section(u'\n', 0, 0));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    QVERIFY(kalo.finishesNormally());
}

KALO_TEST_MAIN(TestAtspiEndToEnd)
#include "tst_atspi_endtoend.moc"
