// SPDX-License-Identifier: GPL-3.0-or-later
// The menu-bar mode on the offscreen platform without a system tray: the icon is the tray
// library's own button, so the clicks are real clicks on a real window.
#include "AttachedPanelWindow.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "GuiTestMain.h"
#include "ImageMomentaryButton.h"
#include "KaloWidget.h"
#include "MenuBarContentView.h"
#include "MenuBarModeController.h"
#include "PanelPlacement.h"
#include "TextMomentaryButton.h"
#include "TrayAnchor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace
{

// A translation whose "Quit" is much longer than the English one.
class LongQuitTranslator : public QTranslator
{
public:
    QString translate(const char*, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        return QLatin1String(sourceText) == QLatin1String("Quit")
                   ? QStringLiteral("Programm beenden")
                   : QString();
    }
    bool isEmpty() const override { return false; }
};

void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget, button, {}, widget->rect().center());
}

} // namespace

class MenuBarModeControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contentLayout_data();
    void contentLayout();
    void contentIsLaidOutBeforeItShows();
    void iconClickTogglesThePanel();
    void rightClickHidesAndOffersDockMode();
    void losingFocusHides();
    void buttonsCallTheirBlocks();
    void panelAndCalculatorGoWithTheController();

private:
    std::unique_ptr<MenuBarModeController> m_controller;
    int m_dockRequests = 0;
    int m_preferencesRequests = 0;
};

void MenuBarModeControllerTest::initTestCase()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
}

void MenuBarModeControllerTest::init()
{
    m_dockRequests = 0;
    m_preferencesRequests = 0;
    m_controller = std::make_unique<MenuBarModeController>();
    // As the start-up does.
    m_controller->widget()->view()->setParagraphSpacingK(0.4f);
    m_controller->widget()->view()->setFont(
        EditorFonts::namedFont(QStringLiteral("Lucida Grande"), 13));
    m_controller->setSwitchToDockModeRequestBlock([this] { ++m_dockRequests; });
    m_controller->setPreferencesButtonPressedBlock([this] { ++m_preferencesRequests; });
}

void MenuBarModeControllerTest::cleanup()
{
    m_controller.reset();
}

void MenuBarModeControllerTest::contentLayout_data()
{
    QTest::addColumn<bool>("longQuit");
    QTest::newRow("short Quit") << false;
    QTest::newRow("long translated Quit") << true;
}

// Frames from the panel's design, turned to a top-left origin in the 460 x 420 content.
void MenuBarModeControllerTest::contentLayout()
{
    QFETCH(bool, longQuit);
    LongQuitTranslator translator;
    if (longQuit)
        QVERIFY(QCoreApplication::installTranslator(&translator));
    // The content is built with the calculator, in the language of that moment.
    m_controller = std::make_unique<MenuBarModeController>();
    MenuBarContentView* content = m_controller->contentView();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(content->size(), QSize(460, 420));
    QCOMPARE(content->widgetView(), m_controller->widget());
    QCOMPARE(content->widgetView()->geometry(), QRect(0, 6, 460, 379));
    QCOMPARE(content->dockModeButton()->geometry(), QRect(8, 394, 18, 18));

    TextMomentaryButton* quit = content->quitButton();
    QCOMPARE(quit->text(), longQuit ? QStringLiteral("Programm beenden") : QStringLiteral("Quit"));
    QCOMPARE(quit->font().family(), QStringLiteral("Helvetica"));
    const QRectF quitFrame = quit->frame();
    QCOMPARE(quitFrame.size(), quit->intrinsicContentSize());
    QCOMPARE(quitFrame.right(), 460.0 - 16);
    QCOMPARE(quitFrame.bottom(), 420.0 - 10);
    if (longQuit)
        QVERIFY(quitFrame.width() > 100);

    const QRect preferences = content->preferencesButton()->geometry();
    QCOMPARE(preferences.size(), QSize(22, 22));
    QCOMPARE(preferences.bottom() + 1, 420 - 8);
    QCOMPARE(preferences.x(), qRound(quitFrame.x() - 30));
    // Never under the text, whatever its length.
    QVERIFY(preferences.right() < quitFrame.left());
}

// At launch the document arrives before the panel first shows: it must be laid out at the
// panel's width, or a long line wraps into a column of single characters.
void MenuBarModeControllerTest::contentIsLaidOutBeforeItShows()
{
    m_controller->startMode();
    m_controller->layoutContent();
    MenuBarContentView* content = m_controller->contentView();
    QVERIFY(!content->isVisible());
    QVERIFY(!m_controller->isWindowVisible());

    m_controller->widget()->view()->setText(QStringLiteral("rent 1200 + heating 80 + water 25") +
                                            QStringLiteral("\n3 * 4").repeated(3));
    CalculatorTextView* text = m_controller->widget()->view()->calcTextView();
    const double width = text->document()->textWidth();
    const QSizeF laidOut = text->document()->documentLayout()->documentSize();

    // Showing changes nothing: the text was laid out as the panel shows it.
    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_controller->window()));
    QCOMPARE(text->document()->textWidth(), width);
    QCOMPARE(text->document()->documentLayout()->documentSize(), laidOut);
}

void MenuBarModeControllerTest::iconClickTogglesThePanel()
{
    m_controller->startMode();
    TrayAnchor* anchor = m_controller->trayAnchor();
    QVERIFY(anchor);
    StatusItemButton* icon = anchor->statusItemButton();
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    QVERIFY(!m_controller->isWindowVisible());

    click(icon);
    QVERIFY(m_controller->isWindowVisible());
    QPointer<AttachedPanelWindow> first = m_controller->window();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // Under the icon, which sits at the top right corner: extending to the left.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const PanelPlacement::Placement expected = PanelPlacement::place(
        icon->frameGeometry(), screen->geometry(), screen->availableGeometry(), QSize(460, 420));
    QVERIFY(expected.extendsLeft);
    QCOMPARE(first->geometry(), expected.frame);
    QCOMPARE(first->contentView(), m_controller->contentView());
    QTest::keyClicks(m_controller->widget()->view()->calcTextView(), QStringLiteral("2+3"));
    QCOMPARE(m_controller->widget()->view()->text(), QStringLiteral("2+3"));

    click(icon);
    QVERIFY(!m_controller->isWindowVisible());
    QVERIFY(first);
    QCOMPARE(m_controller->contentView()->parentWidget(), first.data());

    // Shown again at the icon's new place, with the same content and text.
    const int middle = screen->geometry().center().x();
    icon->move(middle, icon->y());
    QTRY_COMPARE(icon->frameGeometry().x(), middle);
    click(icon);
    QVERIFY(m_controller->isWindowVisible());
    QCOMPARE(m_controller->window(), first.data());
    const PanelPlacement::Placement moved = PanelPlacement::place(
        icon->frameGeometry(), screen->geometry(), screen->availableGeometry(), QSize(460, 420));
    QVERIFY(!moved.extendsLeft);
    QCOMPARE(first->geometry(), moved.frame);
    QCOMPARE(m_controller->contentView()->geometry(), moved.body);
    QCOMPARE(m_controller->widget()->view()->text(), QStringLiteral("2+3"));

    // The hot key toggles as well.
    m_controller->activate();
    QVERIFY(!m_controller->isWindowVisible());
    m_controller->activate();
    QVERIFY(m_controller->isWindowVisible());
}

void MenuBarModeControllerTest::rightClickHidesAndOffersDockMode()
{
    m_controller->startMode();
    StatusItemButton* icon = m_controller->trayAnchor()->statusItemButton();
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    m_controller->showWindow();
    QVERIFY(m_controller->isWindowVisible());

    click(icon, Qt::RightButton);
    QVERIFY(!m_controller->isWindowVisible());
    QMenu* menu = m_controller->trayAnchor()->menu();
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->title(), QStringLiteral("Menu"));
    QCOMPARE(menu->actions().size(), 1);
    QAction* item = menu->actions().constFirst();
    QCOMPARE(item->text(), QStringLiteral("Switch to dock"));
    QVERIFY(item->shortcut().isEmpty());
    item->trigger();
    QCOMPARE(m_dockRequests, 1);
}

// The offscreen platform has no other programs to take the focus, so the test reports the
// change of the application's state as the window system would.
void MenuBarModeControllerTest::losingFocusHides()
{
    m_controller->startMode();
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_controller->window()));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Another window of ours keeps the application active: the panel stays.
    QVERIFY(m_controller->isWindowVisible());

    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!m_controller->isWindowVisible());
}

void MenuBarModeControllerTest::buttonsCallTheirBlocks()
{
    m_controller->startMode();
    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_controller->window()));
    MenuBarContentView* content = m_controller->contentView();

    click(content->dockModeButton());
    QCOMPARE(m_dockRequests, 1);
    click(content->preferencesButton());
    QCOMPARE(m_preferencesRequests, 1);

    // Without blocks the buttons do nothing.
    m_controller->setSwitchToDockModeRequestBlock({});
    m_controller->setPreferencesButtonPressedBlock({});
    click(content->dockModeButton());
    click(content->preferencesButton());
    QCOMPARE(m_dockRequests, 1);
    QCOMPARE(m_preferencesRequests, 1);
}

void MenuBarModeControllerTest::panelAndCalculatorGoWithTheController()
{
    m_controller->startMode();
    m_controller->showWindow();
    QPointer<AttachedPanelWindow> panel = m_controller->window();
    QPointer<MenuBarContentView> content = m_controller->contentView();
    QPointer<KaloWidget> widget = m_controller->widget();
    QPointer<CalculatorView> view = widget->view();
    QCOMPARE(content->parentWidget(), panel.data());
    QCOMPARE(widget->parentWidget(), content.data());
    QCOMPARE(view->parentWidget(), widget.data());

    m_controller.reset();
    QVERIFY(!panel);
    QVERIFY(!content);
    QVERIFY(!widget);
    QVERIFY(!view);
}

KALO_TEST_MAIN(MenuBarModeControllerTest)
#include "tst_menubarmodecontroller.moc"
