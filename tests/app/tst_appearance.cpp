// SPDX-License-Identifier: GPL-3.0-or-later
// Light and dark: what the settings portal on the private session bus tells, followed as it
// changes; how the user's choice and the desktop decide the look; and the windows as they are
// drawn in each appearance, on the offscreen platform.
#include "AppDelegate.h"
#include "AppearanceController.h"
#include "AttachedPanelWindow.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "ContrastStyle.h"
#include "DesktopButtonLayout.h"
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
#include "PreferencesNotifier.h"
#include "PreferencesWindowController.h"
#include "ResultViewController.h"
#include "ServiceSettings.h"
#include "SettingsPortalStandIn.h"
#include "TextMomentaryButton.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "WelcomeWindowController.h"
#include "ui_PreferencesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<DesktopColorScheme::Scheme>)
Q_DECLARE_METATYPE(std::optional<uint>)
Q_DECLARE_METATYPE(QList<WindowButtonLayout::Button>)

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

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest contrast any pixel of the region has to the colour.
double mostContrast(const QImage& image, const QRect& region, const QColor& against)
{
    double most = 1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            most = std::max(most, contrast(image.pixelColor(x, y), against));
    return most;
}

const QString wmNamespace = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString buttonLayoutKey = QStringLiteral("button-layout");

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
    void buttonLayoutFromTheDesktop_data();
    void buttonLayoutFromTheDesktop();
    void titleBarPlacesTheButtons_data();
    void titleBarPlacesTheButtons();
    void kaloFollowsTheDesktopsButtonLayout();
    void darkLookKeepsItsContrasts();
    void focusRingsInBothLooks_data();
    void focusRingsInBothLooks();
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

void TestAppearance::buttonLayoutFromTheDesktop_data()
{
    using B = WindowButtonLayout::Button;
    using Buttons = QList<B>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("states");
    QTest::addColumn<Buttons>("left");
    QTest::addColumn<Buttons>("right");
    QTest::newRow("GNOME's default") << "appmenu:close" << true << Buttons{} << Buttons{B::Close};
    QTest::newRow("all three at the right") << ":minimize,maximize,close" << true << Buttons{}
                                            << Buttons{B::Minimise, B::Zoom, B::Close};
    QTest::newRow("all three at the left") << "close,minimize,maximize:" << true
                                           << Buttons{B::Close, B::Minimise, B::Zoom} << Buttons{};
    QTest::newRow("split") << "close:minimize,maximize" << true << Buttons{B::Close}
                           << Buttons{B::Minimise, B::Zoom};
    QTest::newRow("names of no window button")
        << "icon,appmenu:spacer,menu,close" << true << Buttons{} << Buttons{B::Close};
    QTest::newRow("blanks") << " close , minimize :" << true << Buttons{B::Close, B::Minimise}
                            << Buttons{};
    QTest::newRow("a button named twice")
        << "close,close:close,maximize" << true << Buttons{B::Close} << Buttons{B::Zoom};
    QTest::newRow("no colon: the left end")
        << "minimize,close" << true << Buttons{B::Minimise, B::Close} << Buttons{};
    QTest::newRow("no buttons at all") << ":" << true << Buttons{} << Buttons{};
    QTest::newRow("nothing stated") << "" << false << Buttons{} << Buttons{};
    QTest::newRow("blanks only") << "  " << false << Buttons{} << Buttons{};
}

void TestAppearance::buttonLayoutFromTheDesktop()
{
    QFETCH(QString, text);
    QFETCH(bool, states);
    QFETCH(QList<WindowButtonLayout::Button>, left);
    QFETCH(QList<WindowButtonLayout::Button>, right);
    const std::optional<WindowButtonLayout> layout = WindowButtonLayout::fromString(text);
    QCOMPARE(layout.has_value(), states);
    if (layout) {
        QCOMPARE(layout->left, left);
        QCOMPARE(layout->right, right);
    }

    // Through the portal, as GNOME's states it; where nothing is stated, today's order.
    SettingsPortalStandIn portal;
    portal.setSetting(wmNamespace, buttonLayoutKey, text);
    QVERIFY(portal.start());
    DesktopButtonLayout desktop(QDBusConnection::sessionBus());
    desktop.read();
    desktop.waitForAnswer();
    QCOMPARE(desktop.layout(), layout.value_or(WindowButtonLayout()));
}

void TestAppearance::titleBarPlacesTheButtons_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("left, Kalo's own order") << "close,minimize,maximize:";
    QTest::newRow("GNOME's default") << "appmenu:close";
    QTest::newRow("all three at the right") << ":minimize,maximize,close";
    QTest::newRow("split") << "maximize:minimize,close";
}

// The circles stand 20 points apart, the outermost 10 points from its end of the bar, in the
// order given; the menu button and the application's button keep their places left of any
// window buttons at the right.
void TestAppearance::titleBarPlacesTheButtons()
{
    QFETCH(QString, layout);
    const WindowButtonLayout buttons = *WindowButtonLayout::fromString(layout);
    KaloTest::TemporaryHome home;
    UserDefaults defaults;
    DockModeController dock(defaults);
    dock.setButtonLayout(buttons);
    dock.startMode();
    TitleBarWindow* window = dock.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const int bar = window->titleBarView()->width();
    const QList<TitleBarControl*> controls{window->closeButton(), window->minimiseButton(),
                                           window->zoomButton()};
    const auto centre = [&](const TitleBarControl* control) {
        return control->mapTo(window->titleBarView(), control->circle().center().toPoint());
    };
    for (qsizetype i = 0; i < buttons.left.size(); ++i) {
        const TitleBarControl* control = controls[buttons.left[i]];
        QVERIFY(control->isVisible());
        QCOMPARE(centre(control), QPoint(10 + 6 + 20 * int(i), 12));
    }
    const qsizetype rightCount = buttons.right.size();
    for (qsizetype i = 0; i < rightCount; ++i) {
        const TitleBarControl* control = controls[buttons.right[i]];
        QVERIFY(control->isVisible());
        QCOMPARE(centre(control), QPoint(bar - 10 - 6 - 20 * int(rightCount - 1 - i), 12));
    }
    for (const TitleBarControl* control : controls) {
        const auto kind = WindowButtonLayout::Button(control->kind());
        QCOMPARE(control->isVisible(), buttons.left.contains(kind) || buttons.right.contains(kind));
    }
    // Kalo's own two buttons left of the window buttons at the right, nothing overlapping.
    const QRect arrow = dock.goMenuBarButton()->geometry();
    const QRect menu = window->menuButton()->geometry();
    QVERIFY(menu.right() < arrow.left());
    for (const TitleBarControl* control : controls) {
        if (control->isVisible()) {
            QVERIFY(!control->geometry().intersects(arrow));
            QVERIFY(!control->geometry().intersects(menu));
        }
    }
    QCOMPARE(arrow.right(), bar - 1 - 10 - (rightCount ? int(rightCount) * 20 + 5 : 0));
    // Resizing keeps the ends.
    window->resize(window->width() + 60, window->height());
    QTRY_COMPARE(window->titleBarView()->width(), bar + 60);
    if (rightCount)
        QCOMPARE(centre(controls[buttons.right.last()]), QPoint(bar + 60 - 16, 12));
    QCOMPARE(dock.goMenuBarButton()->geometry().right(), arrow.right() + 60);
    saveForALook(window->grab().toImage(),
                 QStringLiteral("kalo-title-bar-%1.png")
                     .arg(QString(layout).replace(u':', u'_').replace(u',', u'-')));
}

// The running Kalo asks the desktop at the start and follows it while it runs.
void TestAppearance::kaloFollowsTheDesktopsButtonLayout()
{
    SettingsPortalStandIn portal;
    portal.setSetting(wmNamespace, buttonLayoutKey, QStringLiteral("appmenu:minimize,close"));
    QVERIFY(portal.start());
    KaloTest::TemporaryHome home;
    auto defaults = std::make_unique<UserDefaults>();
    defaults->setObject(false, QStringLiteral("firstRun"));
    AppDelegate delegate(std::move(defaults));
    delegate.applicationDidFinishLaunching();
    TitleBarWindow* window = delegate.dockController()->window();
    QCOMPARE(window->buttonLayout(),
             *WindowButtonLayout::fromString(QStringLiteral("appmenu:minimize,close")));
    QVERIFY(!window->zoomButton()->isVisible());

    portal.changeSetting(wmNamespace, buttonLayoutKey, QStringLiteral("close,maximize:"));
    QTRY_COMPARE(window->buttonLayout(),
                 *WindowButtonLayout::fromString(QStringLiteral("close,maximize:")));
    QVERIFY(window->zoomButton()->isVisible());
    QVERIFY(!window->minimiseButton()->isVisible());
    delegate.applicationWillTerminate();
}

// In the dark look the lights of a window in the background and the boxes of the checkboxes
// stand out from what surrounds them at 3:1 at least, as the light look's do.
void TestAppearance::darkLookKeepsItsContrasts()
{
    KaloPalette palette(KaloPalette::Dark);
    DockWindow fixture(palette);
    TitleBarWindow* window = fixture.dock.window();
    // Another window has the keyboard: Kalo's lights are grey.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!window->isActiveWindow());
    QTest::qWait(50);
    const QImage dark = fixture.grab();
    saveForALook(dark, QStringLiteral("kalo-title-bar-dark-inactive.png"));
    const QColor bar = dark.pixelColor(window->titleBarView()->width() / 2, 6);
    for (const TitleBarControl* control :
         {window->closeButton(), window->minimiseButton(), window->zoomButton()}) {
        const QRect circle = QRect(control->mapTo(window, control->circle().topLeft().toPoint()),
                                   control->circle().size().toSize());
        const QColor fill = dark.pixelColor(circle.center());
        QCOMPARE(fill, palette.color(KaloPalette::WindowControlInactive));
        QVERIFY2(contrast(fill, bar) >= 3, qPrintable(QString::number(contrast(fill, bar))));
    }

    ContrastStyle::install();
    QApplication::setPalette(KaloPalette::darkWidgetPalette());
    UserDefaults defaults;
    defaults.registerDefaults(AppDelegate::registeredDefaults());
    PreferencesNotifier notifier;
    PreferencesWindowController preferences(defaults, notifier);
    preferences.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(preferences.window()));
    QTest::qWait(50);
    const QImage image = preferences.window()->grab().toImage();
    saveForALook(image, QStringLiteral("kalo-preferences-dark.png"));
    const QColor ground = preferences.window()->palette().color(QPalette::Window);
    for (QCheckBox* box :
         {preferences.ui().startAtStartupButton, preferences.ui().menuBarModeCheckbox}) {
        QVERIFY(!box->isChecked() || box == preferences.ui().menuBarModeCheckbox);
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect onWindow(box->mapTo(preferences.window(), indicator.topLeft()),
                             indicator.size());
        QVERIFY2(mostContrast(image, onWindow, ground) >= 3,
                 qPrintable(QString::number(mostContrast(image, onWindow, ground))));
    }
}

void TestAppearance::focusRingsInBothLooks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Each control of the title bar shows where the keyboard is with a ring that stands out from
// the bar; the round ones round their circle.
void TestAppearance::focusRingsInBothLooks()
{
    QFETCH(bool, dark);
    ContrastStyle::install();
    QApplication::setPalette(desktopPalette(dark));
    KaloPalette palette(dark ? KaloPalette::Dark : KaloPalette::Light);
    DockWindow fixture(palette);
    TitleBarWindow* window = fixture.dock.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QList<MomentaryButton*> controls{window->closeButton(), window->minimiseButton(),
                                           window->zoomButton(), window->menuButton(),
                                           fixture.dock.goMenuBarButton()};
    for (MomentaryButton* control : controls) {
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        const QImage before = fixture.grab().copy(area);
        control->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QImage image = fixture.grab();
        const QImage focused = image.copy(area);
        QVERIFY(focused != before);
        const QColor ring = control->focusRingColor();
        QVERIFY2(holds(focused, focused.rect(), ring), qPrintable(control->accessibleName()));
        const QColor bar = image.pixelColor(window->titleBarView()->width() / 2, 6);
        QVERIFY(contrast(ring, bar) >= 3);
        saveForALook(image.copy(QRect(0, 0, image.width(), window->titleBarHeight() + 2)),
                     QStringLiteral("kalo-focus-%1-%2.png").arg(look, control->accessibleName()));
    }
}

KALO_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
