// SPDX-License-Identifier: GPL-3.0-or-later
// The dock-mode window and the start-up that leads to it, on the offscreen platform with a
// private home and settings file: where the window goes, how it resizes, what the first start
// shows and what the next one brings back.
#include "AppDelegate.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "GuiTestMain.h"
#include "ImageMomentaryButton.h"
#include "KaloTranslations.h"
#include "KaloWidget.h"
#include "MainSingleController.h"
#include "NumberMomentaryButton.h"
#include "ResultViewController.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "WelcomeWindowController.h"
#include "WindowFrame.h"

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
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("expected");
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1024, 768)};
    QTest::newRow("on the first screen") << QRect(100, 100, 500, 500) << QRect(100, 100, 500, 500);
    QTest::newRow("on the second screen")
        << QRect(1500, 100, 500, 500) << QRect(1500, 100, 500, 500);
    QTest::newRow("title bar half off the edge")
        << QRect(1200, 300, 500, 500) << QRect(1200, 300, 500, 500);
    QTest::newRow("right of every screen")
        << QRect(3000, 100, 500, 500) << QRect(1964, 100, 500, 500);
    QTest::newRow("above every screen") << QRect(100, -700, 500, 500) << QRect(100, 0, 500, 500);
    QTest::newRow("title bar above the screen, body on it")
        << QRect(100, -30, 500, 500) << QRect(100, 0, 500, 500);
    QTest::newRow("larger than the screen it was on")
        << QRect(5000, 0, 2000, 1200) << QRect(1440, 0, 1024, 768);
}

void TestDockMode::savedFrame()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, expected);
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1024, 768)};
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

KALO_TEST_MAIN(TestDockMode)
#include "tst_dockmode.moc"
