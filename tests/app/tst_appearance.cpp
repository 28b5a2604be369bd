// SPDX-License-Identifier: GPL-3.0-or-later
// Light and dark: what the settings portal on the private session bus tells, followed as it
// changes; how the user's choice and the desktop decide the look; and the windows as they are
// drawn in each appearance, on the offscreen platform.
#include "AppearanceController.h"
#include "AttachedPanelWindow.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DesktopColorScheme.h"
#include "DockModeController.h"
#include "DraggableLineView.h"
#include "FontString.h"
#include "GuiTestMain.h"
#include "HelpWindow.h"
#include "ImageMomentaryButton.h"
#include "KaloPalette.h"
#include "KaloWidget.h"
#include "MenuBarContentView.h"
#include "MenuBarModeController.h"
#include "NumberMomentaryButton.h"
#include "ResultViewController.h"
#include "SettingsPortalStandIn.h"
#include "TextMomentaryButton.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "WelcomeWindowController.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<DesktopColorScheme::Scheme>)
Q_DECLARE_METATYPE(std::optional<uint>)

namespace
{

using Scheme = DesktopColorScheme::Scheme;

QPalette desktopPalette(bool dark)
{
    return dark ? KaloPalette::darkWidgetPalette() : QApplication::style()->standardPalette();
}

// The sample document in a dock window of its own, its results in place.
struct DockWindow {
    explicit DockWindow(const KaloPalette& palette) : dock(defaults)
    {
        dock.setKaloPalette(&palette);
        dock.widget()->setLocale(QLocale(QStringLiteral("en_US")));
        // The dock window's font and spacing, as Kalo starts it.
        dock.widget()->view()->setParagraphSpacingK(0.5f);
        dock.widget()->view()->setFont(
            *FontString::fontFromString(QStringLiteral("Helvetica, 18")));
        dock.startMode();
        dock.showSampleText();
        QVERIFY(QTest::qWaitForWindowExposed(dock.window()));
        ResultViewController* results = dock.widget()->view()->resultViewController();
        // "Rent: 1200" is the fourth line.
        QTRY_VERIFY(results->resultViewAt(3) && results->resultViewAt(3)->numberValue());
        QTest::qWait(50);
    }
    QImage grab() { return dock.window()->grab().toImage(); }

    KaloTest::TemporaryHome home;
    UserDefaults defaults;
    DockModeController dock;
};

void saveForALook(const QImage& image, const QString& name)
{
    const QString path = QDir::temp().filePath(name);
    image.save(path);
    qInfo("Saved %s", qPrintable(path));
}

// The colour most pixels of a region have: its ground.
QRgb groundOf(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return most;
}

// Whether a region holds a pixel of the colour: a drawn text or symbol.
bool holds(const QImage& image, const QRect& region, const QColor& color)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) == color.rgb())
                return true;
    return false;
}

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void portalAnswers_data();
    void portalAnswers();
    void followsThePortalLive();
    void portalThatStartsLater();
    void choice_data();
    void choice();
    void backToTheDesktopsPalette();
    void desktopPaletteDecidesWithoutPortal();
    void calculatorFollowsThePalette();
    void dockWindowInBothAppearances();
    void panelInBothAppearances();
    void sheetAndHelpFollow();
};

void TestAppearance::initTestCase()
{
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestAppearance::cleanup()
{
    // Each test starts from the platform's own palette, as a desktop gives it.
    QApplication::setPalette(QPalette());
}

void TestAppearance::portalAnswers_data()
{
    QTest::addColumn<bool>("portal");
    QTest::addColumn<bool>("hasKey");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<std::optional<Scheme>>("expected");

    const auto u = [](uint value) { return QVariant::fromValue(value); };
    QTest::newRow("no preference")
        << true << true << u(0) << true << std::optional(DesktopColorScheme::NoPreference);
    QTest::newRow("prefers dark") << true << true << u(1) << true
                                  << std::optional(DesktopColorScheme::PreferDark);
    QTest::newRow("prefers light")
        << true << true << u(2) << true << std::optional(DesktopColorScheme::PreferLight);
    // Newer portals send the value once wrapped, as the interface describes it.
    QTest::newRow("prefers dark, not wrapped twice")
        << true << true << u(1) << false << std::optional(DesktopColorScheme::PreferDark);
    QTest::newRow("unknown value")
        << true << true << u(7) << true << std::optional(DesktopColorScheme::NoPreference);
    QTest::newRow("not a number") << true << true << QVariant(QStringLiteral("dark")) << true
                                  << std::optional(DesktopColorScheme::NoPreference);
    QTest::newRow("portal without the appearance")
        << true << false << u(1) << true << std::optional<Scheme>();
    QTest::newRow("no portal") << false << true << u(1) << true << std::optional<Scheme>();
}

void TestAppearance::portalAnswers()
{
    QFETCH(bool, portal);
    QFETCH(bool, hasKey);
    QFETCH(QVariant, value);
    QFETCH(bool, wrapped);
    QFETCH(std::optional<Scheme>, expected);

    SettingsPortalStandIn standIn;
    standIn.setValue(value, wrapped);
    standIn.setHasColorScheme(hasKey);
    if (portal)
        QVERIFY(standIn.start());
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    // The start-up waits for the answer before any window shows.
    desktop.waitForAnswer();
    QCOMPARE(desktop.scheme(), expected);
}

void TestAppearance::followsThePortalLive()
{
    SettingsPortalStandIn standIn;
    standIn.setValue(QVariant::fromValue(2u));
    QVERIFY(standIn.start());
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    QCOMPARE(desktop.scheme(), std::optional(DesktopColorScheme::PreferLight));

    QSignalSpy changed(&desktop, &DesktopColorScheme::changed);
    // Other settings of the portal change nothing.
    standIn.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
                     QVariant::fromValue(1u));
    standIn.announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"),
                     QVariant::fromValue(1u));
    standIn.changeColorScheme(1);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(desktop.scheme(), std::optional(DesktopColorScheme::PreferDark));
    standIn.changeColorScheme(0);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(desktop.scheme(), std::optional(DesktopColorScheme::NoPreference));
}

void TestAppearance::portalThatStartsLater()
{
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    QCOMPARE(desktop.scheme(), std::optional<Scheme>());

    SettingsPortalStandIn standIn;
    standIn.setValue(QVariant::fromValue(1u));
    QSignalSpy changed(&desktop, &DesktopColorScheme::changed);
    QVERIFY(standIn.start());
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(desktop.scheme(), std::optional(DesktopColorScheme::PreferDark));
}

void TestAppearance::choice_data()
{
    QTest::addColumn<AppearanceController::Preference>("preference");
    QTest::addColumn<std::optional<uint>>("portal");
    QTest::addColumn<bool>("desktopPaletteDark");
    QTest::addColumn<KaloPalette::Appearance>("expected");
    // Qt's widgets keep the desktop's palette unless it is of the other kind.
    QTest::addColumn<bool>("overridden");

    using C = AppearanceController;
    const std::optional<uint> none;
    QTest::newRow("match, portal dark")
        << C::MatchDesktop << std::optional(1u) << false << KaloPalette::Dark << true;
    QTest::newRow("match, portal light, dark palette")
        << C::MatchDesktop << std::optional(2u) << true << KaloPalette::Light << true;
    QTest::newRow("match, portal dark, dark palette")
        << C::MatchDesktop << std::optional(1u) << true << KaloPalette::Dark << false;
    QTest::newRow("match, no preference, dark palette")
        << C::MatchDesktop << std::optional(0u) << true << KaloPalette::Dark << false;
    QTest::newRow("match, no preference, light palette")
        << C::MatchDesktop << std::optional(0u) << false << KaloPalette::Light << false;
    QTest::newRow("match, no portal, light palette")
        << C::MatchDesktop << none << false << KaloPalette::Light << false;
    QTest::newRow("match, no portal, dark palette")
        << C::MatchDesktop << none << true << KaloPalette::Dark << false;
    QTest::newRow("light, portal dark")
        << C::Light << std::optional(1u) << false << KaloPalette::Light << false;
    QTest::newRow("light, portal dark, dark palette")
        << C::Light << std::optional(1u) << true << KaloPalette::Light << true;
    QTest::newRow("dark, portal light")
        << C::Dark << std::optional(2u) << false << KaloPalette::Dark << true;
    QTest::newRow("dark, no portal, dark palette")
        << C::Dark << none << true << KaloPalette::Dark << false;
}

void TestAppearance::choice()
{
    QFETCH(AppearanceController::Preference, preference);
    QFETCH(std::optional<uint>, portal);
    QFETCH(bool, desktopPaletteDark);
    QFETCH(KaloPalette::Appearance, expected);
    QFETCH(bool, overridden);

    QApplication::setPalette(desktopPalette(desktopPaletteDark));
    SettingsPortalStandIn standIn;
    if (portal) {
        standIn.setValue(QVariant::fromValue(*portal));
        QVERIFY(standIn.start());
    }
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    KaloPalette palette;
    AppearanceController controller(palette, desktop);
    controller.setPreference(preference);

    QCOMPARE(palette.appearance(), expected);
    QCOMPARE(controller.overridesWidgetPalette(), overridden);
    // Menus, dialogs and scroll bars are of the same kind as Kalo's own colours.
    QCOMPARE(KaloPalette::isDark(QApplication::palette()), expected == KaloPalette::Dark);
}

// Choosing the desktop's look again gives Qt's widgets the desktop's palette back.
void TestAppearance::backToTheDesktopsPalette()
{
    SettingsPortalStandIn standIn;
    standIn.setValue(QVariant::fromValue(2u));
    QVERIFY(standIn.start());
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    KaloPalette palette;
    QSignalSpy changes(&palette, &KaloPalette::appearanceChanged);
    AppearanceController controller(palette, desktop);
    const QPalette before = QApplication::palette();

    controller.setPreference(AppearanceController::Dark);
    QCOMPARE(palette.appearance(), KaloPalette::Dark);
    QVERIFY(controller.overridesWidgetPalette());
    controller.setPreference(AppearanceController::MatchDesktop);
    QCOMPARE(palette.appearance(), KaloPalette::Light);
    QVERIFY(!controller.overridesWidgetPalette());
    QCOMPARE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
    QCOMPARE(QApplication::palette().color(QPalette::Base), before.color(QPalette::Base));

    // While the choice is the desktop's, the portal's changes are followed.
    standIn.changeColorScheme(1);
    QTRY_COMPARE(palette.appearance(), KaloPalette::Dark);
    QCOMPARE(changes.count(), 3);
}

// Without a portal, a desktop that switches its palette switches Kalo too.
void TestAppearance::desktopPaletteDecidesWithoutPortal()
{
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    KaloPalette palette;
    AppearanceController controller(palette, desktop);
    QCOMPARE(palette.appearance(), KaloPalette::Light);
    QApplication::setPalette(desktopPalette(true));
    QCOMPARE(palette.appearance(), KaloPalette::Dark);
    QVERIFY(!controller.overridesWidgetPalette());
    QApplication::setPalette(desktopPalette(false));
    QCOMPARE(palette.appearance(), KaloPalette::Light);
}

// The text, each result in its three states and the separator, in the palette's colours.
void TestAppearance::calculatorFollowsThePalette()
{
    KaloPalette palette;
    KaloWidget widget;
    widget.resize(460, 400);
    widget.setLocale(QLocale(QStringLiteral("en_US")));
    CalculatorView* view = widget.view();
    view->setKaloPalette(&palette);
    view->setText(QStringLiteral("2 + 3\nrent: 1200"));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    ResultViewController* results = view->resultViewController();
    QTRY_VERIFY(results->resultViewAt(1) && results->resultViewAt(1)->numberValue());

    for (const KaloPalette::Appearance appearance : {KaloPalette::Dark, KaloPalette::Light}) {
        palette.setAppearance(appearance);
        const auto color = [&](KaloPalette::Color name) { return palette.color(name); };
        const QPalette textPalette = view->calcTextView()->palette();
        QCOMPARE(textPalette.color(QPalette::Base), color(KaloPalette::TextBackground));
        QCOMPARE(textPalette.color(QPalette::Text), color(KaloPalette::Text));
        // Every character the formatter styled, the lines already typed included.
        for (QTextBlock block = view->calcTextStorage()->begin(); block.isValid();
             block = block.next()) {
            const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
            QVERIFY(!formats.isEmpty());
            for (const QTextLayout::FormatRange& range : formats)
                QCOMPARE(range.format.foreground().color(), color(KaloPalette::Text));
        }
        NumberMomentaryButton* result = results->resultViewAt(1);
        QCOMPARE(result->defaultColor(), color(KaloPalette::Result));
        QCOMPARE(result->overColor(), color(KaloPalette::ResultOver));
        QCOMPARE(result->clickedColor(), color(KaloPalette::ResultPressed));
        QCOMPARE(view->resultsSeparatorView()->color(), color(KaloPalette::ColumnSeparator));
        // A result button made after the change, for a line added, has the same colours.
        const int added = appearance == KaloPalette::Dark ? 2 : 3;
        view->setText(QStringLiteral("2 + 3\nrent: 1200\n%1 * 4").arg(added));
        QTRY_VERIFY(results->resultViewAt(2) && results->resultViewAt(2)->numberValue());
        QCOMPARE(results->resultViewAt(2)->clickedColor(), color(KaloPalette::ResultPressed));
    }
}

void TestAppearance::dockWindowInBothAppearances()
{
    KaloPalette palette;
    DockWindow fixture(palette);
    const QImage light = fixture.grab();
    saveForALook(light, QStringLiteral("kalo-dock-light.png"));

    palette.setAppearance(KaloPalette::Dark);
    QTest::qWait(50);
    const QImage dark = fixture.grab();
    saveForALook(dark, QStringLiteral("kalo-dock-dark.png"));
    TitleBarWindow* window = fixture.dock.window();
    const int titleBar = window->titleBarHeight();
    const QRect content(1, 1 + titleBar, light.width() - 2, light.height() - titleBar - 2);
    QCOMPARE(QColor(light.pixel(0, 0)),
             palette.color(KaloPalette::WindowBorder, KaloPalette::Light));
    QCOMPARE(QColor(dark.pixel(0, 0)), palette.color(KaloPalette::WindowBorder));
    QCOMPARE(QColor(groundOf(light, content)),
             palette.color(KaloPalette::TextBackground, KaloPalette::Light));
    QCOMPARE(QColor(groundOf(dark, content)), palette.color(KaloPalette::TextBackground));
    QCOMPARE(QColor(dark.pixel(light.width() / 2, titleBar)),
             palette.color(KaloPalette::TitleBarSeparator));
    // The text and the results are drawn in the dark text colour, the up-arrow re-tinted.
    QVERIFY(holds(dark, content, palette.color(KaloPalette::Text)));
    QVERIFY(!holds(dark, content, palette.color(KaloPalette::Text, KaloPalette::Light)));
    const QRect arrow(fixture.dock.goMenuBarButton()->mapTo(window, QPoint(0, 0)),
                      fixture.dock.goMenuBarButton()->size());
    QVERIFY(holds(dark, arrow, palette.color(KaloPalette::TitleBarArrow)));

    // Back to light, nothing of the dark look lingers: the same pixels as before.
    palette.setAppearance(KaloPalette::Light);
    QTest::qWait(50);
    QCOMPARE(fixture.grab(), light);
}

void TestAppearance::panelInBothAppearances()
{
    KaloPalette palette;
    MenuBarModeController controller;
    controller.setKaloPalette(&palette);
    controller.widget()->setLocale(QLocale(QStringLiteral("en_US")));
    QFile sample(QStringLiteral(":/Sample.txt"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    controller.widget()->view()->setText(QString::fromUtf8(sample.readAll()));
    controller.showWindow();
    AttachedPanelWindow* panel = controller.window();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    ResultViewController* results = controller.widget()->view()->resultViewController();
    // The panel shows the end of the text, where the cursor is: "Interest" is the tenth line.
    QTRY_VERIFY(results->resultViewAt(9) && results->resultViewAt(9)->numberValue());
    QTest::qWait(50);
    const QImage light = panel->grab().toImage();
    saveForALook(light, QStringLiteral("kalo-panel-light.png"));

    palette.setAppearance(KaloPalette::Dark);
    QTest::qWait(50);
    const QImage dark = panel->grab().toImage();
    saveForALook(dark, QStringLiteral("kalo-panel-dark.png"));
    const QRect body = panel->placement().body;
    // The arrow's tip and the body's middle take the panel's colour.
    const QPoint arrow = panel->placement().arrowTip +
                         QPoint(0, panel->placement().above ? -PanelPlacement::arrowHeight / 2
                                                            : PanelPlacement::arrowHeight / 2);
    QCOMPARE(QColor(dark.pixel(arrow)), palette.color(KaloPalette::PanelBody));
    QCOMPARE(QColor(groundOf(dark, body)), palette.color(KaloPalette::PanelBody));
    MenuBarContentView* content = controller.contentView();
    for (ImageMomentaryButton* button : {content->dockModeButton(), content->preferencesButton()}) {
        const QRect frame(button->mapTo(panel, QPoint(0, 0)), button->size());
        QVERIFY(holds(dark, frame, palette.color(KaloPalette::ControlIdle)));
    }
    QCOMPARE(content->quitButton()->defaultColor(), palette.color(KaloPalette::ControlIdle));
    QCOMPARE(content->quitButton()->clickedColor(), palette.color(KaloPalette::ControlPressed));

    palette.setAppearance(KaloPalette::Light);
    QTest::qWait(50);
    QCOMPARE(panel->grab().toImage(), light);
    controller.resign();
}

void TestAppearance::sheetAndHelpFollow()
{
    KaloPalette palette(KaloPalette::Dark);
    DockWindow fixture(palette);
    fixture.dock.showWelcome();
    QDialog* sheet = fixture.dock.welcomeWindowController()->window();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QTextBrowser* welcome = fixture.dock.welcomeWindowController()->textView();
    QImage image = sheet->grab().toImage();
    saveForALook(image, QStringLiteral("kalo-welcome-dark.png"));
    QCOMPARE(QColor(groundOf(image, image.rect())), palette.color(KaloPalette::SheetBackground));
    QVERIFY(
        holds(welcome->grab().toImage(), welcome->rect(), palette.color(KaloPalette::SheetText)));

    HelpWindow help(QStringLiteral(KALO_TEST_HELP_DIR "/Help.html"));
    help.setKaloPalette(&palette);
    help.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    image = help.textView()->viewport()->grab().toImage();
    saveForALook(image, QStringLiteral("kalo-help-dark.png"));
    QCOMPARE(QColor(groundOf(image, image.rect())), palette.color(KaloPalette::HelpBackground));
    QVERIFY(holds(image, image.rect(), palette.color(KaloPalette::HelpText)));
    QVERIFY(holds(image, image.rect(), palette.color(KaloPalette::HelpLink)));

    palette.setAppearance(KaloPalette::Light);
    image = help.textView()->viewport()->grab().toImage();
    QCOMPARE(QColor(groundOf(image, image.rect())), palette.color(KaloPalette::HelpBackground));
    QVERIFY(holds(image, image.rect(), palette.color(KaloPalette::HelpText)));
    QVERIFY(holds(image, image.rect(), palette.color(KaloPalette::HelpLink)));
    image = sheet->grab().toImage();
    QCOMPARE(QColor(groundOf(image, image.rect())), palette.color(KaloPalette::SheetBackground));
}

KALO_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
