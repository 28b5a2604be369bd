// SPDX-License-Identifier: GPL-3.0-or-later
// The dock window's own title bar with the real kalo on an X server of its own, under a window
// manager (openbox) and without one: dragging the bar moves the window, a double-click zooms
// and zooms back, the edges resize, the lights close, minimise and zoom, the menu button opens
// the menu, and the lights show whether the window is active, whatever repaints it.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace KaloProcessSupport;

namespace
{

// The lights' centres in the window: one point of border, the lights 10 points into the bar,
// 12 wide and 8 apart, in the middle of the 24-point bar.
constexpr QPoint closeLight(1 + 10 + 6, 1 + 6 + 6);
constexpr QPoint minimiseLight(1 + 30 + 6, 1 + 6 + 6);
constexpr QPoint zoomLight(1 + 50 + 6, 1 + 6 + 6);
// A point of the bar with nothing on it.
constexpr QPoint onTheBar(200, 12);
const QColor closeRed(0xff, 0x5f, 0x57);
const QColor minimiseYellow(0xfe, 0xbc, 0x2e);
const QColor inactiveGrey(0xd0, 0xd0, 0xd0);

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
           std::abs(a.blue() - b.blue()) <= 6;
}

QImage screenImage()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The colour of a point of a window, as the screen shows it.
QColor pixelOf(const QString& window, const QPoint& at)
{
    return screenImage().pixelColor(windowFrame(window).topLeft() + at);
}

void mouseTo(const QPoint& screenPoint)
{
    xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()),
             QString::number(screenPoint.y())});
}

// A drag as a hand makes it: press, a few steps, release.
void drag(const QPoint& from, const QPoint& by)
{
    mouseTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        mouseTo(from + by * i / steps);
        QTest::qWait(30);
    }
    // Held a moment at the end, as a hand does before it lets go.
    QTest::qWait(200);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool waitForFrame(const QString& window, const QRect& frame)
{
    QElapsedTimer waited;
    waited.start();
    while (windowFrame(window) != frame && waited.elapsed() < patience)
        QTest::qWait(50);
    return windowFrame(window) == frame;
}

bool isVisible(const QString& window)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QStringLiteral("^Kalo$")})
        .split(QLatin1Char('\n'))
        .contains(window);
}

} // namespace

class TestTitleBarEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void titleBar_data();
    void titleBar();

private:
    std::unique_ptr<KaloHome> m_home;
    std::unique_ptr<WindowManager> m_windowManager;
};

void TestTitleBarEndToEnd::init()
{
    m_home = std::make_unique<KaloHome>();
}

void TestTitleBarEndToEnd::cleanup()
{
    m_windowManager.reset();
    m_home.reset();
}

void TestTitleBarEndToEnd::titleBar_data()
{
    QTest::addColumn<bool>("withWindowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

void TestTitleBarEndToEnd::titleBar()
{
    QFETCH(bool, withWindowManager);
    if (withWindowManager) {
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->start(*m_home));
    }
    const QString tag = withWindowManager ? QStringLiteral("wm") : QStringLiteral("bare");
    const auto save = [&](const QString& name) {
        const QString path =
            QDir::temp().filePath(QStringLiteral("kalo-titlebar-%1-%2.png").arg(tag, name));
        screenImage().save(path);
        qInfo("Screen saved to %s", qPrintable(path));
    };

    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const QString window = kalo.windowId();
    kalo.focus();
    mouseTo(QPoint(1300, 850)); // nowhere near the lights
    QTest::qWait(300);

    // Active, as it has the keyboard: coloured lights without the pointer over them.
    QTRY_VERIFY_WITH_TIMEOUT(near(pixelOf(window, closeLight), closeRed), patience);
    save(QStringLiteral("active"));
    // Another window takes the keyboard: grey; back to Kalo: coloured again.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    other.setGeometry(40, 40, 200, 150);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    focusWindow(QString::number(other.winId()));
    QTRY_VERIFY_WITH_TIMEOUT(near(pixelOf(window, closeLight), inactiveGrey), patience);
    save(QStringLiteral("inactive"));
    kalo.focus();
    QTRY_VERIFY_WITH_TIMEOUT(near(pixelOf(window, closeLight), closeRed), patience);
    other.hide();

    // Dragging the bar moves the window with the pointer.
    const QRect start = windowFrame(window);
    drag(start.topLeft() + onTheBar, QPoint(-120, 70));
    const QRect moved = start.translated(-120, 70);
    QVERIFY2(
        waitForFrame(window, moved),
        qPrintable(
            QStringLiteral("at %1,%2").arg(windowFrame(window).x()).arg(windowFrame(window).y())));

    // A double-click zooms to the screen's free area, another zooms back.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    mouseTo(moved.topLeft() + onTheBar);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")});
    QVERIFY(waitForFrame(window, screen));
    save(QStringLiteral("zoomed"));
    QTest::qWait(600); // not a second double-click
    mouseTo(screen.topLeft() + onTheBar);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
             QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")});
    QVERIFY(waitForFrame(window, moved));

    // The bottom right corner resizes.
    drag(moved.topLeft() + QPoint(moved.width() - 2, moved.height() - 2), QPoint(60, 40));
    const QRect resized(moved.topLeft(), moved.size() + QSize(60, 40));
    QVERIFY(waitForFrame(window, resized));

    // The zoom light zooms and zooms back.
    QTest::qWait(600);
    clickWindow(window, zoomLight);
    QVERIFY(waitForFrame(window, screen));
    clickWindow(window, zoomLight);
    QVERIFY(waitForFrame(window, resized));

    if (withWindowManager) {
        // The minimise light minimises; restored with the pointer elsewhere, no light is lit
        // as if the pointer were still over it.
        clickWindow(window, minimiseLight);
        QTRY_VERIFY_WITH_TIMEOUT(!isVisible(window), patience);
        mouseTo(QPoint(1300, 850));
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        QTRY_VERIFY_WITH_TIMEOUT(isVisible(window), patience);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixelOf(window, closeLight), closeRed), patience);
        save(QStringLiteral("restored"));
        QVERIFY2(near(pixelOf(window, minimiseLight), minimiseYellow),
                 qPrintable(pixelOf(window, minimiseLight).name()));
    }
    // The pointer over a light shows its symbol; leaving takes it away.
    mouseTo(windowFrame(window).topLeft() + minimiseLight);
    QTRY_VERIFY_WITH_TIMEOUT(!near(pixelOf(window, minimiseLight), minimiseYellow), patience);
    mouseTo(QPoint(1300, 850));
    QTRY_VERIFY_WITH_TIMEOUT(near(pixelOf(window, minimiseLight), minimiseYellow), patience);

    // The menu button opens the window's menu under it; Escape closes it.
    const QPoint menuButton(windowFrame(window).width() - 37, 12);
    const QRect underMenuButton(windowFrame(window).topLeft() + menuButton + QPoint(0, 20),
                                QSize(80, 40));
    const QImage withoutMenu = screenImage().copy(underMenuButton);
    clickWindow(window, menuButton);
    QTRY_VERIFY_WITH_TIMEOUT(screenImage().copy(underMenuButton) != withoutMenu, patience);
    save(QStringLiteral("menu"));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(screenImage().copy(underMenuButton) == withoutMenu, patience);

    // The close light ends Kalo the ordinary way: the document is saved.
    // The last line has no result, so the selected character is offered alone.
    kalo.type(QStringLiteral("6 * 7\nok"));
    QVERIFY(kalo.selectCharacterBeforeCursor(QStringLiteral("k")));
    save(QStringLiteral("typed"));
    clickWindow(window, closeLight);
    QVERIFY(kalo.finishesNormally());
    QCOMPARE(m_home->storedText(), std::optional<QString>(QStringLiteral("6 * 7\nok")));
}

KALO_TEST_MAIN(TestTitleBarEndToEnd)
#include "tst_titlebar_endtoend.moc"
