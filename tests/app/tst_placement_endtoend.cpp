// SPDX-License-Identifier: GPL-3.0-or-later
// Where the real kalo puts its windows on an X server of its own (1440 x 900), under a window
// manager (openbox) and without one: a frame saved at one scale factor comes back whole at
// another, and Preferences opens over Kalo's window wherever that stands.
#include "GuiTestMain.h"
#include "KaloProcess.h"

#include <QTest>

#include <memory>

using namespace KaloProcessSupport;

namespace
{

const QRect screen(0, 0, 1440, 900);

void storeFrame(const KaloHome& home, const QString& frame)
{
    QFile settings(home.settingsPath());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(
        QStringLiteral("[General]\nfirstRun=false\nmainwindow=%1\n").arg(frame).toUtf8());
}

QString visibleWindow(const QString& title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), title})
        .section(u'\n', 0, 0);
}

} // namespace

class TestPlacementEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<KaloHome>(); }
    void cleanup()
    {
        m_windowManager.reset();
        m_home.reset();
    }

    void frameSavedAtAnotherScale_data();
    void frameSavedAtAnotherScale();
    void preferencesOpenOverKalo();

private:
    std::unique_ptr<KaloHome> m_home;
    std::unique_ptr<WindowManager> m_windowManager;
};

void TestPlacementEndToEnd::frameSavedAtAnotherScale_data()
{
    QTest::addColumn<bool>("withWindowManager");
    QTest::addColumn<QString>("scale");
    QTest::newRow("openbox, scale 2") << true << "2";
    QTest::newRow("no window manager, scale 2") << false << "2";
    QTest::newRow("no window manager, scale 1.5") << false << "1.5";
}

// Quit at 900 x 760, started again with QT_SCALE_FACTOR: the whole window on the screen, its
// title bar's buttons at both ends in reach.
void TestPlacementEndToEnd::frameSavedAtAnotherScale()
{
    QFETCH(bool, withWindowManager);
    QFETCH(QString, scale);
    if (withWindowManager) {
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->start(*m_home));
    }
    storeFrame(*m_home, QStringLiteral("300 60 900 760"));
    qputenv("QT_SCALE_FACTOR", scale.toLatin1());
    KaloProcess kalo(*m_home);
    const bool started = kalo.start();
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY(started);
    QTest::qWait(500);
    const QRect frame = kalo.windowFrame();
    saveScreen(QStringLiteral("kalo-placement-scale-%1-%2.png")
                   .arg(scale, withWindowManager ? QStringLiteral("wm") : QStringLiteral("bare")));
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    // As large as the screen allows, no larger than it was.
    QVERIFY(frame.height() >= screen.height() - 60);
    kalo.key({QStringLiteral("ctrl+q")});
    QVERIFY(kalo.finishesNormally());
}

// Preferences comes up centred over Kalo's window, not at the screen's corner or centre.
void TestPlacementEndToEnd::preferencesOpenOverKalo()
{
    m_windowManager = std::make_unique<WindowManager>();
    QVERIFY(m_windowManager->start(*m_home));
    storeFrame(*m_home, QStringLiteral("900 380 480 440"));
    KaloProcess kalo(*m_home);
    QVERIFY(kalo.start());
    const QRect window = kalo.windowFrame();
    kalo.key({QStringLiteral("ctrl+comma")});
    QString preferences;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(preferences = visibleWindow(QStringLiteral("^Preferences"))).isEmpty(), patience);
    QTest::qWait(300);
    const QRect opened = windowFrame(preferences);
    saveScreen(QStringLiteral("kalo-placement-preferences.png"));
    // Centred but for the window manager's frame, which lies above the window and which
    // xdotool counts once more in the place it reports.
    const QPoint offset = opened.center() - window.center();
    QVERIFY2(std::abs(offset.x()) <= 12 && offset.y() >= -12 && offset.y() <= 48,
             qPrintable(QStringLiteral("%1,%2 off").arg(offset.x()).arg(offset.y())));
    kalo.key({QStringLiteral("ctrl+q")});
    QVERIFY(kalo.finishesNormally());
}

KALO_TEST_MAIN(TestPlacementEndToEnd)
#include "tst_placement_endtoend.moc"
