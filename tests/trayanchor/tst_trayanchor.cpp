// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestMain.h"
#include "StatusItemButton.h"
#include "TrayAnchor.h"
#include "TrayAnchorVersion.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <memory>

namespace
{

// Drives a TrayAnchor both as a system tray would, by calling statusItemActivated(), and through
// the StatusItemButton it shows when there is no tray. init() builds a new anchor and menu for
// every test function and data row, and the handler given to the anchor appends its argument to
// m_calls. Most checks then compare that list and the menu's visibility: true stands for a plain
// left click, false for a call that goes with the menu. The button tests rely on a platform
// without a system tray, which noTrayGivesOwnButton() checks.
QIcon filledIcon(const QColor& color)
{
    QPixmap pixmap(StatusItemButton::iconExtent, StatusItemButton::iconExtent);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

class TrayAnchorTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for each row of a
    // data-driven one.
    void init();
    void cleanup();

    void versionConstants();
    void activation_data();
    void activation();
    void menuOpenedByTheTrayTellsTheHandlerOnce();
    void menuPosition_data();
    void menuPosition();
    void noTrayGivesOwnButton();
    void ownButtonClicks_data();
    void ownButtonClicks();
    void clicksInOtherWindowsDoNotCount();
    void ownButtonForScreenReaders_data();
    void ownButtonForScreenReaders();
    void setImageShowsAtOnce();

private:
    // One entry per handler call in order, so a call made twice shows up as a longer list.
    QList<bool> m_calls;
    std::unique_ptr<TrayAnchor> m_anchor;
    // Not owned: the menu belongs to the anchor. The pointer is stale from cleanup() until the
    // next init().
    QMenu* m_menu = nullptr;
};

void TrayAnchorTest::init()
{
    m_calls.clear();
    auto menu = std::make_unique<QMenu>(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Switch to dock"));
    // Taken before the move below, after which the local unique_ptr is null.
    m_menu = menu.get();
    m_anchor = std::make_unique<TrayAnchor>(filledIcon(Qt::black), std::move(menu),
                                            [this](bool leftClick) { m_calls.append(leftClick); });
}

// Runs after a failed function too, so a menu left open does not reach into the next row, where it
// could catch that row's mouse clicks.
void TrayAnchorTest::cleanup()
{
    m_anchor.reset();
}

void TrayAnchorTest::versionConstants()
{
    // Both comparisons are exact: in the string, the two spaces before PROJECT and the line feed
    // at the end count.
    QCOMPARE(TrayAnchorVersionNumber, 1.0);
    QCOMPARE(QByteArray(TrayAnchorVersionString),
             QByteArray("@(#)PROGRAM:TrayAnchor  PROJECT:TrayAnchor-1\n"));
}

// What the library makes of the tray's activation reasons and the modifiers held.
void TrayAnchorTest::activation_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<bool>("menuOpens");

    // A row's values must have exactly the column's type. A bare Qt::NoModifier or Qt::AltModifier
    // is a single enum value and not Qt::KeyboardModifiers, hence the conversions here and below.
    const auto none = Qt::KeyboardModifiers();
    QTest::newRow("plain left click")
        << QSystemTrayIcon::Trigger << none << QList<bool>{true} << false;
    QTest::newRow("left click with Ctrl is plain")
        << QSystemTrayIcon::Trigger << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QList<bool>{true} << false;
    QTest::newRow("left click with Alt opens the menu")
        << QSystemTrayIcon::Trigger << Qt::KeyboardModifiers(Qt::AltModifier) << QList<bool>{false}
        << true;
    QTest::newRow("left click with Alt and Shift opens the menu")
        << QSystemTrayIcon::Trigger << (Qt::AltModifier | Qt::ShiftModifier) << QList<bool>{false}
        << true;
    QTest::newRow("right click") << QSystemTrayIcon::Context << none << QList<bool>{false} << true;
    // The first press has already been reported as a Trigger, so a call here would count one
    // gesture twice.
    QTest::newRow("double click adds nothing to its first press")
        << QSystemTrayIcon::DoubleClick << none << QList<bool>{} << false;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << none << QList<bool>{} << false;
}

void TrayAnchorTest::activation()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<bool>, calls);
    QFETCH(bool, menuOpens);

    // The handler must already have been told when the menu shows.
    QList<bool> callsWhenMenuShowed;
    bool menuShowed = false;
    // The lambda refers to locals of this function. The connection ends when the menu is
    // destroyed, so the menu must not outlive this run and show again.
    connect(m_menu, &QMenu::aboutToShow, this, [&] {
        menuShowed = true;
        callsWhenMenuShowed = m_calls;
    });

    // No event loop runs between this call and the checks, so the anchor has to tell the handler
    // and open the menu before it returns, and must not wait for the menu to close.
    m_anchor->statusItemActivated(reason, modifiers);

    QCOMPARE(m_calls, calls);
    QCOMPARE(m_menu->isVisible(), menuOpens);
    QCOMPARE(menuShowed, menuOpens);
    // Without a menu the list was never filled, so there is nothing to compare.
    if (menuOpens)
        QCOMPARE(callsWhenMenuShowed, QList<bool>{false});
}

// Over XEmbed Qt pops the menu up itself and reports the right click afterwards; a
// StatusNotifierItem host opens the exported menu without reporting a click at all.
void TrayAnchorTest::menuOpenedByTheTrayTellsTheHandlerOnce()
{
    // The tray pops it up at the pointer, over the icon; it opens beside the icon instead.
    const QRect icon = m_anchor->statusItemView().value();
    // Stands for the tray opening the menu: the anchor is not called, yet the handler must hear of
    // it.
    m_menu->popup(icon.center());
    QCOMPARE(m_calls, QList<bool>{false});
    // The late report of the same click must add no second call and must not close the menu.
    m_anchor->statusItemActivated(QSystemTrayIcon::Context, {});
    QCOMPARE(m_calls, QList<bool>{false});
    QVERIFY(m_menu->isVisible());
    QVERIFY(!m_menu->geometry().intersects(icon));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so one more is the
    // first row below the icon.
    QCOMPARE(m_menu->geometry().top(), icon.bottom() + 1);
}

// The expected points hold for the menu size of 150 by 100 that menuPosition() passes. In the
// first row the icon starts at 2 and is 22 high, so the menu starts at 24.
void TrayAnchorTest::menuPosition_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1440, 900);
    QTest::newRow("tray at the top: below") << QRect(600, 2, 22, 22) << screen << QPoint(600, 24);
    // Below the icon the menu would reach from 898 to 998, past the screen's 900, so it goes
    // above: 876 - 100 = 776.
    QTest::newRow("tray at the bottom: above")
        << QRect(600, 876, 22, 22) << screen << QPoint(600, 776);
    // Starting at 1415 the menu would end at 1565, so it moves left until its right edge meets the
    // screen's.
    QTest::newRow("at the right edge: kept on the screen")
        << QRect(1415, 2, 22, 22) << screen << QPoint(1440 - 150, 24);
    // The icon starts two pixels left of this screen, so x is raised from 1438 to 1440, while y is
    // 300 + 22.
    QTest::newRow("at the left edge of a second screen")
        << QRect(1438, 300, 22, 22) << QRect(1440, 0, 1024, 768) << QPoint(1440, 322);
    // Below would end at 162 of 120 and above would start at -60. The menu sits on the bottom
    // edge, 120 - 100 = 20, even though it then covers the icon.
    QTest::newRow("no room above or below: as low as fits")
        << QRect(600, 40, 22, 22) << QRect(0, 0, 1440, 120) << QPoint(600, 20);
}

void TrayAnchorTest::menuPosition()
{
    QFETCH(QRect, icon);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    // Works on plain rectangles, so the screens in the table need not exist.
    QCOMPARE(TrayAnchor::menuPosition(icon, QSize(150, 100), screen), expected);
}

void TrayAnchorTest::noTrayGivesOwnButton()
{
    // A precondition of the button tests: with a tray present this fails here, instead of leaving
    // a puzzling null button later.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!m_anchor->isYosemite());
    QVERIFY(!m_anchor->statusItem());
    StatusItemButton* button = m_anchor->statusItemButton();
    QVERIFY(button);
    // The window must be on the screen before its geometry is compared.
    QVERIFY(QTest::qWaitForWindowExposed(button));
    QCOMPARE(button->size(), QSize(StatusItemButton::iconExtent, StatusItemButton::iconExtent));

    // At the top right corner of the screen, where the panel's side rule expects an icon.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const std::optional<QRect> place = m_anchor->statusItemView();
    QVERIFY(place);
    QCOMPARE(*place, button->frameGeometry());
    // Being inside the free area also makes the two differences below zero or more, so "less than
    // 10" really means close to the corner.
    QVERIFY(free.contains(*place));
    QVERIFY(free.right() - place->right() < 10);
    QVERIFY(place->top() - free.top() < 10);
}

void TrayAnchorTest::ownButtonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<bool>("menuOpens");

    QTest::newRow("left click") << Qt::LeftButton << Qt::KeyboardModifiers() << QList<bool>{true}
                                << false;
    QTest::newRow("right click") << Qt::RightButton << Qt::KeyboardModifiers() << QList<bool>{false}
                                 << true;
    // Our own button keeps the older behaviour: Alt is not examined.
    QTest::newRow("left click with Alt")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << QList<bool>{true} << false;
}

// Sends real mouse events to the button, where activation() calls the anchor directly. A click is
// a press and a release, and the two together must give one handler call.
void TrayAnchorTest::ownButtonClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<bool>, calls);
    QFETCH(bool, menuOpens);

    StatusItemButton* icon = m_anchor->statusItemButton();
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    QTest::mouseClick(icon, button, modifiers, icon->rect().center());

    QCOMPARE(m_calls, calls);
    QCOMPARE(m_menu->isVisible(), menuOpens);
    if (menuOpens) // under the icon, beside it rather than over it
        QCOMPARE(m_menu->geometry().top(), icon->frameGeometry().bottom() + 1);
}

// Right clicks in the application's own windows, such as the one that opens the text's
// context menu, leave the handler alone.
void TrayAnchorTest::clicksInOtherWindowsDoNotCount()
{
    QWidget window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(50, 50));
    // The combination that opens the menu when the tray reports it, so a filter that watched the
    // whole application would show up here.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::AltModifier, QPoint(50, 50));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!m_menu->isVisible());
}

void TrayAnchorTest::ownButtonForScreenReaders_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<bool>("menuOpens");
    // The action names come from Qt's own functions, the same strings an assistive tool passes to
    // doAction().
    QTest::newRow("press") << QAccessibleActionInterface::pressAction() << QList<bool>{true}
                           << false;
    QTest::newRow("show menu") << QAccessibleActionInterface::showMenuAction() << QList<bool>{false}
                               << true;
}

// A screen reader finds a button named after the program, and its press and menu act as the
// left and right clicks do. The button never takes the focus from the program in use.
void TrayAnchorTest::ownButtonForScreenReaders()
{
    QFETCH(QString, action);
    QFETCH(QList<bool>, calls);
    QFETCH(bool, menuOpens);

    StatusItemButton* icon = m_anchor->statusItemButton();
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    // Qt keeps and owns this interface; it must not be deleted here.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(icon);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Button);
    // Without this check two empty names would compare equal and the next line would prove
    // nothing.
    QVERIFY(!QGuiApplication::applicationDisplayName().isEmpty());
    QCOMPARE(access->text(QAccessible::Name), QGuiApplication::applicationDisplayName());
    QVERIFY(!access->state().focusable);
    // The order counts as well, with press first. The extra parentheses keep the macro from
    // splitting the list at its comma.
    QCOMPARE(access->actionInterface()->actionNames(),
             (QStringList{QAccessibleActionInterface::pressAction(),
                          QAccessibleActionInterface::showMenuAction()}));

    // Called directly, with no mouse event involved, and the effect is expected as soon as it
    // returns.
    access->actionInterface()->doAction(action);
    QCOMPARE(m_calls, calls);
    QCOMPARE(m_menu->isVisible(), menuOpens);
}

void TrayAnchorTest::setImageShowsAtOnce()
{
    StatusItemButton* icon = m_anchor->statusItemButton();
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    const QPoint middle = icon->rect().center();
    // Establishes the starting colour, so that red below can only come from the change.
    QCOMPARE(icon->grab().toImage().pixelColor(middle), QColor(Qt::black));

    m_anchor->setImage(filledIcon(Qt::red));
    // Copies of a QIcon share their data and its key, so equal keys mean that the anchor and the
    // button hold the same icon, not just similar ones.
    QCOMPARE(m_anchor->image().cacheKey(), icon->image().cacheKey());
    QCOMPARE(icon->grab().toImage().pixelColor(middle), QColor(Qt::red));
}

// Pixmaps, menus and widgets need the QApplication this macro creates; the macro for tests without
// a GUI makes only a QCoreApplication.
KALO_TEST_MAIN(TrayAnchorTest)
#include "tst_trayanchor.moc"
