// SPDX-License-Identifier: GPL-3.0-or-later
// The panel of the menu-bar mode: where it goes for an icon on the screen, what it paints,
// and that it takes its content along when it is placed anew.
#include "AttachedPanelWindow.h"
#include "GuiTestMain.h"
#include "PanelPlacement.h"

#include <QImage>
#include <QPointer>
#include <QTest>

using PanelPlacement::Placement;

Q_DECLARE_METATYPE(std::optional<QRect>)

class MenuBarPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void painting_data();
    void painting();
    void placedAfreshWithItsContent();
};

namespace
{

const QSize content(460, 420);
// A 1440 x 900 screen with a 24-point panel along its top edge.
const QRect screen(0, 0, 1440, 900);
const QRect freeBelowTopPanel(0, 24, 1440, 876);

QRect icon(int middleX, int top = 1, int size = 22)
{
    return QRect(middleX - size / 2, top, size, size);
}

} // namespace

void MenuBarPanelTest::placement_data()
{
    QTest::addColumn<std::optional<QRect>>("icon");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("arrowX");
    QTest::addColumn<bool>("extendsLeft");
    QTest::addColumn<bool>("above");

    const std::optional<QRect> none;
    // Below the top panel: 24 + 5, the arrow's 10 points above the body's 420.
    QTest::newRow("middle of the screen: centred under the icon")
        << std::optional(icon(711)) << screen << freeBelowTopPanel << QRect(481, 29, 460, 430)
        << 230 << false << false;
    QTest::newRow("250 points of room is enough to centre")
        << std::optional(icon(1190)) << screen << freeBelowTopPanel << QRect(960, 29, 460, 430)
        << 230 << false << false;
    QTest::newRow("249 points of room: extends to the left")
        << std::optional(icon(1191)) << screen << freeBelowTopPanel << QRect(746, 29, 460, 430)
        << 445 << true << false;
    QTest::newRow("at the right edge: kept on the screen, arrow as far right as it goes")
        << std::optional(icon(1432)) << screen << freeBelowTopPanel << QRect(980, 29, 460, 430)
        << 445 << true << false;
    QTest::newRow("near the left edge: kept on the screen, arrow at the icon")
        << std::optional(icon(100)) << screen << freeBelowTopPanel << QRect(0, 29, 460, 430) << 100
        << false << false;
    QTest::newRow("second screen: its own right edge counts")
        << std::optional(icon(1440 + 1800)) << QRect(1440, 0, 1920, 1080)
        << QRect(1440, 30, 1920, 1050) << QRect(1440 + 1800 - 445, 35, 460, 430) << 445 << true
        << false;
    QTest::newRow("our own button inside the free area: just below it")
        << std::optional(QRect(1414, 28, 22, 22)) << screen << freeBelowTopPanel
        << QRect(980, 55, 460, 430) << 445 << true << false;
    QTest::newRow("tray at the bottom: above the icon, arrow down")
        << std::optional(icon(711, 872)) << screen << QRect(0, 0, 1440, 868)
        << QRect(481, 868 - 5 - 430, 460, 430) << 230 << false << true;
    QTest::newRow("a click point for an icon: centred under it")
        << std::optional(QRect(700, 12, 0, 0)) << screen << freeBelowTopPanel
        << QRect(470, 29, 460, 430) << 230 << false << false;
    QTest::newRow("icon unknown: the top right corner of the free area")
        << none << screen << freeBelowTopPanel << QRect(980, 29, 460, 430) << 445 << true << false;
}

void MenuBarPanelTest::placement()
{
    QFETCH(std::optional<QRect>, icon);
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(int, arrowX);
    QFETCH(bool, extendsLeft);
    QFETCH(bool, above);

    const Placement placement = PanelPlacement::place(icon, screen, available, content);
    QCOMPARE(placement.frame, frame);
    QCOMPARE(placement.arrowTip.x(), arrowX);
    QCOMPARE(placement.extendsLeft, extendsLeft);
    QCOMPARE(placement.above, above);
    // The body fills the window but for the arrow's strip, on the icon's side.
    QCOMPARE(placement.body.size(), content);
    QCOMPARE(placement.body.top(), above ? 0 : PanelPlacement::arrowHeight);
    QCOMPARE(placement.arrowTip.y(), above ? frame.height() : 0);
}

void MenuBarPanelTest::painting_data()
{
    QTest::addColumn<std::optional<QRect>>("icon");
    QTest::newRow("centred") << std::optional(icon(711));
    QTest::newRow("extending to the left") << std::optional(icon(1300));
}

// White body with round corners, an arrow 20 wide and 10 high, transparent around both.
void MenuBarPanelTest::painting()
{
    QFETCH(std::optional<QRect>, icon);
    const Placement placement = PanelPlacement::place(icon, screen, freeBelowTopPanel, content);
    AttachedPanelWindow window(nullptr);
    window.setPlacement(placement);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), placement.frame);

    const QImage image = window.grab().toImage();
    const auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
    const auto white = [&](int x, int y) { return image.pixel(x, y) == qRgba(255, 255, 255, 255); };
    const int tip = placement.arrowTip.x();
    const QRect body = placement.body;

    QVERIFY(white(body.center().x(), body.center().y()));
    QVERIFY(white(body.left() + 10, body.bottom() - 1));
    // Round corners: the very corner pixels stay clear, a few points in is white.
    QCOMPARE(alpha(body.left(), body.top()), 0);
    QCOMPARE(alpha(body.right(), body.bottom()), 0);
    QVERIFY(white(body.left() + 5, body.top() + 5));
    // The arrow: filled below its tip, 20 wide at its base, nothing beside it.
    QVERIFY(white(tip, 2));
    QVERIFY(white(tip - 8, 9));
    QVERIFY(white(tip + 8, 9));
    QCOMPARE(alpha(tip - 12, 9), 0);
    QCOMPARE(alpha(tip + 12, 9), 0);
    QCOMPARE(alpha(tip - 30, 5), 0);
}

// The panel is kept while hidden and placed afresh for the next showing; the content is its
// child throughout and goes with it.
void MenuBarPanelTest::placedAfreshWithItsContent()
{
    QPointer<QWidget> content = new QWidget;
    content->resize(content->size());
    QPointer<QWidget> child = new QWidget(content);
    {
        AttachedPanelWindow window(content);
        QCOMPARE(content->parentWidget(), &window);
        const Placement centred =
            PanelPlacement::place(icon(711), screen, freeBelowTopPanel, QSize(460, 420));
        window.setPlacement(centred);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), centred.frame);
        QCOMPARE(content->geometry(), centred.body);
        QVERIFY(content->isVisible());

        window.hide();
        const Placement left =
            PanelPlacement::place(icon(1300), screen, freeBelowTopPanel, QSize(460, 420));
        QVERIFY(left.arrowTip != centred.arrowTip);
        window.setPlacement(left);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), left.frame);
        QCOMPARE(content->parentWidget(), &window);
        QCOMPARE(content->geometry(), left.body);
        QVERIFY(content->isVisible());
        // The arrow follows: white at the new tip, clear where the old one was.
        const QImage image = window.grab().toImage();
        QCOMPARE(image.pixel(left.arrowTip.x(), 2), qRgba(255, 255, 255, 255));
        QCOMPARE(qAlpha(image.pixel(centred.arrowTip.x(), 2)), 0);
    }
    QVERIFY(!content);
    QVERIFY(!child);
}

KALO_TEST_MAIN(MenuBarPanelTest)
#include "tst_menubarpanel.moc"
