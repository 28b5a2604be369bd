// SPDX-License-Identifier: GPL-3.0-or-later
// The dock-mode window and the start-up that leads to it, on the offscreen platform with a
// private home and settings file: where the window goes, how it resizes, what the first start
// shows and what the next one brings back.
#include "AppDelegate.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "GuiTestMain.h"
#include "HelpWindow.h"
#include "ImageMomentaryButton.h"
#include "KaloTranslations.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "NumberMomentaryButton.h"
#include "PreferencesWindowController.h"
#include "ResultViewController.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "VersionsWindow.h"
#include "WelcomeWindowController.h"
#include "WindowFrame.h"
#include "WindowPlacement.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

#include <memory>

namespace
{

// A home of the test's own, with the application's settings store in it.
struct Home : KaloTest::TemporaryHome {
    std::unique_ptr<UserDefaults> defaults() const { return std::make_unique<UserDefaults>(); }
};

QString sampleText()
{
    QFile sample(QStringLiteral(":/Sample.txt"));
    return sample.open(QIODevice::ReadOnly) ? QString::fromUtf8(sample.readAll()) : QString();
}

} // namespace

class TestDockMode : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<Home>(); }
    void cleanup() { m_home.reset(); }

    void initialFrame_data();
    void initialFrame();
    void savedFrame_data();
    void savedFrame();
    void resizing();
    void firstStartAndTheNext();
    void zoomKeepsTheFrameItGoesBackTo();
    void badFontSettingFallsBack();
    void buttonAsksForMenuBarMode();
    void windowAndCalculatorGoWithTheController();
    void samplesFitTheWindow_data();
    void samplesFitTheWindow();
    void welcomeSheetFitsItsText_data() { samplesFitTheWindow_data(); }
    void welcomeSheetFitsItsText();
    void welcomeSheetStaysOnTheScreen();
    void aboutBoxShowsTheIcon();
    void centredPlacement_data();
    void centredPlacement();
    void windowsOpenOverKalo_data();
    void windowsOpenOverKalo();

private:
    std::unique_ptr<Home> m_home;
};

void TestDockMode::initialFrame_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("content");
    QTest::newRow("1440 x 900") << QRect(0, 0, 1440, 900) << QPoint(490, 250);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(2330, 312);
    QTest::newRow("no screen") << QRect() << QPoint(-230, -200);
}

void TestDockMode::initialFrame()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, content);
    const QRect frame = DockModeController::initialFrame(screen);
    // One point of border around a 24-point title bar and the 460 by 400 content.
    QCOMPARE(frame, QRect(content - QPoint(1, 25), QSize(462, 426)));
}

void TestDockMode::savedFrame_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("expected");
    const QList<QRect> two{QRect(0, 0, 1440, 900), QRect(1440, 0, 1024, 768)};
    QTest::newRow("on the first screen")
        << two << QRect(100, 100, 500, 500) << QRect(100, 100, 500, 500);
    QTest::newRow("on the second screen")
        << two << QRect(1500, 100, 500, 500) << QRect(1500, 100, 500, 500);
    QTest::newRow("across both screens")
        << two << QRect(1200, 100, 500, 500) << QRect(1200, 100, 500, 500);
    QTest::newRow("reaching below the second screen")
        << two << QRect(1200, 300, 500, 500) << QRect(1440, 268, 500, 500);
    QTest::newRow("right of every screen")
        << two << QRect(3000, 100, 500, 500) << QRect(1964, 100, 500, 500);
    QTest::newRow("above every screen")
        << two << QRect(100, -700, 500, 500) << QRect(100, 0, 500, 500);
    QTest::newRow("title bar above the screen, body on it")
        << two << QRect(100, -30, 500, 500) << QRect(100, 0, 500, 500);
    QTest::newRow("larger than the screen it was on")
        << two << QRect(5000, 0, 2000, 1200) << QRect(1440, 0, 1024, 768);
    // Quit at 900 x 760 on 1440 x 900, started again at twice the scale: 720 x 450 points.
    QTest::newRow("saved before the scale doubled")
        << QList<QRect>{QRect(0, 0, 720, 450)} << QRect(0, 0, 900, 760) << QRect(0, 0, 720, 450);
    QTest::newRow("under a panel at the top")
        << QList<QRect>{QRect(0, 32, 1440, 868)} << QRect(0, 0, 900, 760) << QRect(0, 32, 900, 760);
    QTest::newRow("a screen smaller than the minimum")
        << QList<QRect>{QRect(0, 0, 640, 360)} << QRect(50, 50, 900, 760) << QRect(0, 0, 640, 400);
}

void TestDockMode::savedFrame()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, saved);
    QFETCH(QRect, expected);
    QCOMPARE(WindowFrame::frameOnScreens(saved, screens, QSize(400, 400)), expected);
    // The stored form reads back as written; anything else is no frame.
    QCOMPARE(WindowFrame::frameFromString(WindowFrame::stringFromFrame(saved)), saved);
    QVERIFY(!WindowFrame::frameFromString(QStringLiteral("1 2 3")));
    QVERIFY(!WindowFrame::frameFromString(QStringLiteral("1 2 0 4")));
}

void TestDockMode::resizing()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    DockModeController controller(*defaults);
    controller.startMode();
    TitleBarWindow* window = controller.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kalo"));
    QCOMPARE(window->titleBarView()->height(), 24);
    QCOMPARE(window->contentView()->size(), QSize(460, 400));

    for (const QSize& size : {QSize(700, 520), QSize(420, 900), QSize(100, 100)}) {
        window->resize(size);
        QTRY_COMPARE(window->size(), size.expandedTo(QSize(400, 400)));
        QWidget* titleBar = window->titleBarView();
        const QRect button = controller.goMenuBarButton()->geometry();
        QCOMPARE(button.size(), QSize(14, 14));
        QCOMPARE(titleBar->width() - button.right() - 1, 10);
        QCOMPARE(button.top(), 4);
        // The calculator fills everything under the title bar.
        QCOMPARE(controller.widget()->size(), window->contentView()->size());
        QCOMPARE(controller.widget()->view()->size(), window->contentView()->size());
        QCOMPARE(window->contentView()->height(), window->height() - 24 - 2);
    }
}

// Kalo zooms the window itself, so this holds on any desktop; the frame it saves meanwhile is
// the one it goes back to.
void TestDockMode::zoomKeepsTheFrameItGoesBackTo()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    DockModeController controller(*defaults);
    controller.startMode();
    TitleBarWindow* window = controller.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect frame = window->geometry();
    const QPoint onTheBar(200, 12);

    QTest::mouseDClick(window->titleBarView(), Qt::LeftButton, {}, onTheBar);
    QTRY_COMPARE(window->geometry(), window->screen()->availableGeometry());
    controller.saveFrame();
    QCOMPARE(WindowFrame::frameFromString(defaults->stringForKey(QStringLiteral("mainwindow"))),
             std::optional<QRect>(frame));

    QTest::mouseDClick(window->titleBarView(), Qt::LeftButton, {}, onTheBar);
    QTRY_COMPARE(window->geometry(), frame);
}

void TestDockMode::firstStartAndTheNext()
{
    QRect movedFrame;
    {
        AppDelegate delegate(m_home->defaults());
        delegate.applicationDidFinishLaunching();
        DockModeController* dock = delegate.dockController();
        QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
        QCOMPARE(dock->widget()->view()->text(), sampleText());
        QDialog* sheet = dock->welcomeWindowController()->window();
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->parentWidget(), dock->window());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QVERIFY(dock->welcomeWindowController()->textView()->toPlainText().contains(
            QStringLiteral("Welcome to Kalo")));
        QVERIFY(!delegate.defaults().boolForKey(QStringLiteral("firstRun")));
        // The registered defaults are answers, never written.
        QVERIFY(!delegate.defaults().settings().contains(QStringLiteral("dockFont")));
        QCOMPARE(dock->widget()->view()->font().pixelSize(), 18);

        dock->window()->grab().save(QDir::temp().filePath(QStringLiteral("kalo-dock-sheet.png")));
        sheet->findChild<QPushButton*>(QStringLiteral("continueButton"))->click();
        QTRY_VERIFY(!sheet->isVisible());
        // The window and its text stay as they are.
        QVERIFY(dock->window()->isVisible());
        QCOMPARE(dock->widget()->view()->text(), sampleText());
        QTest::qWait(300); // only for the picture: results arrive after the first paint
        dock->window()->grab().save(QDir::temp().filePath(QStringLiteral("kalo-dock.png")));

        dock->window()->move(dock->window()->pos() + QPoint(-40, 30));
        QTRY_VERIFY(dock->window()->pos() !=
                    DockModeController::initialFrame(QGuiApplication::primaryScreen()->geometry())
                        .topLeft());
        movedFrame = dock->window()->geometry();
        delegate.applicationWillTerminate();
    }

    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();
    DockModeController* dock = delegate.dockController();
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    QCOMPARE(dock->window()->geometry(), movedFrame);
    // The sample came back as the stored document, and no sheet this time.
    QCOMPARE(dock->widget()->view()->text(), sampleText());
    QTest::qWait(100);
    QVERIFY(!dock->welcomeWindowController()->window()->isVisible());
}

void TestDockMode::badFontSettingFallsBack()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    defaults->setObject(QStringLiteral("Helvetica"), QStringLiteral("dockFont"));
    defaults->setObject(false, QStringLiteral("firstRun"));
    AppDelegate delegate(std::move(defaults));
    delegate.applicationDidFinishLaunching();
    QCOMPARE(delegate.dockController()->widget()->view()->font().pixelSize(), 18);
}

void TestDockMode::buttonAsksForMenuBarMode()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    DockModeController controller(*defaults);
    controller.startMode();
    QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
    // Without a call-back the button does nothing.
    QTest::mouseClick(controller.goMenuBarButton(), Qt::LeftButton, {}, QPoint(7, 7));
    int requests = 0;
    controller.setSwitchToMenuBarModeRequestBlock([&] { ++requests; });
    QTest::mouseClick(controller.goMenuBarButton(), Qt::LeftButton, {}, QPoint(7, 7));
    QCOMPARE(requests, 1);
}

void TestDockMode::windowAndCalculatorGoWithTheController()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    auto controller = std::make_unique<DockModeController>(*defaults);
    controller->startMode();
    controller->showWelcome();
    QPointer<TitleBarWindow> window = controller->window();
    QPointer<KaloWidget> widget = controller->widget();
    QPointer<CalculatorView> view = widget->view();
    QPointer<QDialog> sheet = controller->welcomeWindowController()->window();
    QVERIFY(window->isAncestorOf(widget));
    QCOMPARE(sheet->parentWidget(), window.data());
    QTRY_VERIFY(sheet->isVisible());

    controller.reset();
    QVERIFY(!window);
    QVERIFY(!widget);
    QVERIFY(!view);
    QVERIFY(!sheet);
}

void TestDockMode::samplesFitTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
}

// At the first start's size and font, every line of the sample stands on one line and every
// result shows whole.
void TestDockMode::samplesFitTheWindow()
{
    QFETCH(QString, locale);
    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();
    DockModeController* dock = delegate.dockController();
    QVERIFY(QTest::qWaitForWindowExposed(dock->window()));
    dock->welcomeWindowController()->continueButtonClicked();
    KaloWidget* widget = dock->widget();
    widget->setLocale(QLocale(locale));
    QFile sample(
        KaloTranslations::localizedResourcePath(QStringLiteral(":/Sample.txt"), QLocale(locale)));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    CalculatorView* view = widget->view();
    view->setText(QString::fromUtf8(sample.readAll()));
    view->setCursorLocation(0);
    ResultViewController* results = view->resultViewController();
    // The last line's result has come.
    QTRY_VERIFY(results->resultAt(results->resultsCount() - 1));
    QTest::qWait(100);
    dock->window()->grab().save(
        QDir::temp().filePath(QStringLiteral("kalo-sample-%1.png").arg(locale)));

    QStringList wrapped;
    for (QTextBlock block = view->calcTextStorage()->begin(); block.isValid();
         block = block.next()) {
        if (block.layout()->lineCount() != 1)
            wrapped << block.text();
    }
    QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(QStringLiteral(" | "))));
    for (const std::int64_t row : results->shownRows())
        QVERIFY2(results->resultViewAt(row)->text() != QStringLiteral("..."),
                 qPrintable(QString::number(row)));
}

// The sheet is as tall as its text in every language: no scroll bar hides any of it.
void TestDockMode::welcomeSheetFitsItsText()
{
    QFETCH(QString, locale);
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    DockModeController controller(*defaults);
    controller.startMode();
    QVERIFY(QTest::qWaitForWindowExposed(controller.window()));
    WelcomeWindowController welcome(controller.window(), 25, QLocale(locale));
    welcome.beginSheet();
    QDialog* sheet = welcome.window();
    QTRY_VERIFY(sheet->isVisible());
    QTextBrowser* text = welcome.textView();
    QVERIFY(!text->toPlainText().isEmpty());
    QVERIFY(!text->verticalScrollBar()->isVisible());
    QVERIFY(!text->horizontalScrollBar()->isVisible());
    QCOMPARE(sheet->geometry().top(), controller.window()->geometry().top() + 25);
    sheet->grab().save(QDir::temp().filePath(QStringLiteral("kalo-welcome-%1.png").arg(locale)));
}

// Low on the screen, the sheet stops at the screen's edge, its button in sight, and its text
// scrolls.
void TestDockMode::welcomeSheetStaysOnTheScreen()
{
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    DockModeController controller(*defaults);
    controller.startMode();
    TitleBarWindow* window = controller.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    window->move(window->x(), screen.bottom() - 200);
    QTRY_COMPARE(window->y(), screen.bottom() - 200);
    controller.showWelcome();
    QDialog* sheet = controller.welcomeWindowController()->window();
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(sheet->geometry().bottom(), screen.bottom());
    QPushButton* button = sheet->findChild<QPushButton*>(QStringLiteral("continueButton"));
    QVERIFY(sheet->rect().contains(button->geometry()));
    QTRY_VERIFY(controller.welcomeWindowController()->textView()->verticalScrollBar()->isVisible());
}

void TestDockMode::aboutBoxShowsTheIcon()
{
    AppDelegate delegate(m_home->defaults());
    delegate.applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowExposed(delegate.dockController()->window()));
    delegate.aboutClicked();
    QPointer<QMessageBox> box = delegate.aboutBox();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    const QImage icon = box->iconPixmap().toImage();
    QVERIFY(!icon.isNull());
    QCOMPARE(
        icon,
        AppDelegate::applicationIcon().pixmap(QSize(64, 64), box->devicePixelRatioF()).toImage());
    box->grab().save(QDir::temp().filePath(QStringLiteral("kalo-about.png")));
    // A second request brings the same box forward.
    delegate.aboutClicked();
    QCOMPARE(delegate.aboutBox(), box.data());
    box->accept();
    QTRY_VERIFY(!box);
}

void TestDockMode::centredPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1440, 900);
    QTest::newRow("over the window")
        << QSize(400, 300) << QRect(500, 200, 462, 426) << QPoint(531, 263);
    QTest::newRow("window near the left edge")
        << QSize(900, 520) << QRect(0, 100, 462, 426) << QPoint(0, 53);
    QTest::newRow("window near the bottom right")
        << QSize(400, 300) << QRect(1200, 800, 462, 426) << QPoint(1040, 600);
    QTest::newRow("larger than the screen")
        << QSize(2000, 1000) << QRect(500, 200, 462, 426) << QPoint(0, 0);
    QTest::newRow("on the screen itself") << QSize(400, 300) << screen << QPoint(520, 300);
}

void TestDockMode::centredPlacement()
{
    QFETCH(QSize, size);
    QFETCH(QRect, over);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlacement::centredOn(size, over, QRect(0, 0, 1440, 900)), expected);
}

void TestDockMode::windowsOpenOverKalo_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"preferences", "earlier versions", "help"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

// Centred on Kalo's window wherever it stands, each time it opens; once open it stays where the
// user moved it.
void TestDockMode::windowsOpenOverKalo()
{
    QFETCH(QString, window);
    std::unique_ptr<UserDefaults> defaults = m_home->defaults();
    defaults->setObject(false, QStringLiteral("firstRun"));
    AppDelegate delegate(std::move(defaults));
    delegate.applicationDidFinishLaunching();
    TitleBarWindow* kalo = delegate.dockController()->window();
    QVERIFY(QTest::qWaitForWindowExposed(kalo));
    const auto open = [&]() -> QWidget* {
        if (window == u"preferences") {
            delegate.preferencesClicked();
            return delegate.preferencesWindowController()->window();
        }
        if (window == u"help") {
            delegate.helpClicked();
            return delegate.helpWindow();
        }
        delegate.earlierVersionsClicked();
        return delegate.versionsWindow();
    };
    const QRect screen = kalo->screen()->availableGeometry();
    for (const QPoint at : {QPoint(20, 30), QPoint(300, 150)}) {
        kalo->move(at);
        QTRY_COMPARE(kalo->pos(), at);
        QWidget* opened = open();
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QCOMPARE(opened->pos(),
                 WindowPlacement::centredOn(opened->size(), kalo->frameGeometry(), screen));
        QVERIFY(screen.contains(opened->geometry().topLeft()));
        // Moved by the user and opened again while it shows: it stays.
        opened->move(opened->pos() + QPoint(7, 9));
        const QPoint moved = opened->pos();
        open();
        QCOMPARE(opened->pos(), moved);
        opened->close();
        QTRY_VERIFY(!opened->isVisible());
    }
    delegate.applicationWillTerminate();
}

KALO_TEST_MAIN(TestDockMode)
#include "tst_dockmode.moc"
