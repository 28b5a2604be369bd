// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences window on real widgets: what each control writes, what it announces, and
// what it refuses. Settings and the autostart directory live in a temporary directory.
#include "AppDelegate.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "EditorFonts.h"
#include "FontPanel.h"
#include "FontString.h"
#include "GlobalHotKey.h"
#include "GuiTestMain.h"
#include "KaloPalette.h"
#include "KaloWidget.h"
#include "MenuBarModeController.h"
#include "PreferencesNotifier.h"
#include "PreferencesWindowController.h"
#include "ServiceSettings.h"
#include "ShortcutRecorder.h"
#include "StartAtLogin.h"
#include "UserDefaults.h"
#include "ui_PreferencesWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowShowsTheSettings();
    void precision_data();
    void precision();
    void fontChoice_data();
    void fontChoice();
    void fontPanelOpensOnTheStoredFace_data();
    void fontPanelOpensOnTheStoredFace();
    void fontPanelShowsWholeAndGoesWithTheWindow();
    void shortcut_data();
    void shortcut();
    void clearedShortcutRemovesTheSetting();
    void checkboxes();
    void appearance_data();
    void appearance();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void delegateOpensOneWindowAndFollowsIt();

private:
    QSettings& settings() { return m_defaults->settings(); }
    void makeController()
    {
        m_controller = std::make_unique<PreferencesWindowController>(*m_defaults, m_notifier);
        m_posts =
            std::make_unique<QSignalSpy>(&m_notifier, &PreferencesNotifier::preferencesChanged);
    }

    std::unique_ptr<KaloTest::TemporaryHome> m_home;
    std::unique_ptr<UserDefaults> m_defaults;
    PreferencesNotifier m_notifier;
    std::unique_ptr<PreferencesWindowController> m_controller;
    std::unique_ptr<QSignalSpy> m_posts;
};

void TestPreferences::init()
{
    m_home = std::make_unique<KaloTest::TemporaryHome>();
    m_defaults = std::make_unique<UserDefaults>();
    m_defaults->registerDefaults(AppDelegate::registeredDefaults());
    makeController();
}

void TestPreferences::cleanup()
{
    m_controller.reset();
    m_defaults.reset();
    m_home.reset();
}

void TestPreferences::windowShowsTheSettings()
{
    const Ui::PreferencesWindow& ui = m_controller->ui();
    // The registered defaults as they stand, blank after the comma included.
    QCOMPARE(ui.dockFontTextField->text(), QStringLiteral("Helvetica, 18"));
    QCOMPARE(ui.menuBarFontTextField->text(), QStringLiteral("Lucida Grande, 13"));
    QCOMPARE(ui.precisionTextField->value(), 2);
    QVERIFY(!ui.hotkeyRecorder->value());
    QVERIFY(!ui.startAtStartupButton->isChecked());
    QVERIFY(!ui.menuBarModeCheckbox->isChecked());

    m_defaults->setObject(QStringLiteral("Ctrl+Alt+K"), QStringLiteral("hotkey"));
    m_defaults->setObject(7, QStringLiteral("maximumFractDigits"));
    m_defaults->setObject(true, QStringLiteral("menuBarMode"));
    makeController();
    QCOMPARE(m_controller->ui().hotkeyRecorder->value(),
             std::optional<QKeyCombination>(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K));
    QCOMPARE(m_controller->ui().precisionTextField->value(), 7);
    QVERIFY(m_controller->ui().menuBarModeCheckbox->isChecked());

    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_controller->window()));
    const QString path = QStringLiteral("/tmp/kalo-preferences.png");
    m_controller->window()->grab().save(path);
    qInfo("Preferences window saved to %s", qPrintable(path));
}

void TestPreferences::precision_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("arrowSteps"); // Up (positive) or Down presses after the typing
    // -1: the setting stays at its registered 2.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("posts");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a digit") << "5" << 0 << 5 << 1 << "5";
    // Each keystroke applies: 1, then 12.
    QTest::newRow("two digits") << "12" << 0 << 12 << 2 << "12";
    QTest::newRow("zero") << "0" << 0 << 0 << 1 << "0";
    QTest::newRow("letters are refused") << "abc" << 0 << -1 << 0 << "2";
    QTest::newRow("letters after a digit") << "7x" << 0 << 7 << 1 << "7";
    QTest::newRow("a minus sign is refused") << "-" << 0 << -1 << 0 << "2";
    QTest::newRow("past the most is refused") << "25" << 0 << -1 << 0 << "2";
    QTest::newRow("the most") << "20" << 0 << 20 << 1 << "20";
    QTest::newRow("unchanged") << "2" << 0 << -1 << 0 << "2";
    QTest::newRow("arrow up twice") << "" << 2 << 4 << 2 << "4";
    QTest::newRow("arrow down past zero") << "1" << -3 << 0 << 2 << "0";
    QTest::newRow("arrow up past the most") << "19" << 3 << 20 << 3 << "20";
}

// Every change applies at once, without Return or leaving the box, and only digits from 0 to
// 20 get in.
void TestPreferences::precision()
{
    QFETCH(QString, typed);
    QFETCH(int, arrowSteps);
    QFETCH(int, stored);
    QFETCH(int, posts);
    QFETCH(QString, shown);

    m_controller->showWindow();
    QSpinBox* box = m_controller->ui().precisionTextField;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    for (int i = 0; i < std::abs(arrowSteps); ++i)
        QTest::keyClick(box, arrowSteps > 0 ? Qt::Key_Up : Qt::Key_Down);

    if (stored < 0)
        QVERIFY(!settings().contains(QStringLiteral("maximumFractDigits")));
    else
        QCOMPARE(settings().value(QStringLiteral("maximumFractDigits")).toInt(), stored);
    QCOMPARE(m_posts->count(), posts);
    QCOMPARE(box->text(), shown);
    // Closing the window takes nothing back and adds nothing.
    QVERIFY(m_controller->window()->close());
    QCOMPARE(m_posts->count(), posts);
}

void TestPreferences::fontChoice_data()
{
    QTest::addColumn<bool>("dock");
    QTest::addColumn<qreal>("pickedSize");
    QTest::addColumn<QString>("stored"); // empty: nothing written
    // The panel offers whole sizes; a fraction reaches the controller from a chooser that
    // offers one.
    QTest::addColumn<bool>("throughDialog");

    QTest::newRow("dock, same whole size") << true << 18.5 << "" << false;
    QTest::newRow("dock, same size") << true << 18.0 << "" << true;
    QTest::newRow("dock, larger") << true << 24.0 << "Helvetica,24" << true;
    QTest::newRow("menu bar, same whole size") << false << 13.7 << "" << false;
    QTest::newRow("menu bar, smaller") << false << 11.0 << "Lucida Grande,11" << true;
}

void TestPreferences::fontPanelOpensOnTheStoredFace_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("alias of a metric twin") << "Helvetica,18";
    QTest::newRow("installed face") << "DejaVu Serif,22";
    QTest::newRow("face with a style in its family") << "DejaVu Sans Mono,9";
}

// The panel shows the stored face as it is drawn, upright and regular, and at its size: never a
// style the setting cannot keep.
void TestPreferences::fontPanelOpensOnTheStoredFace()
{
    QFETCH(QString, stored);
    settings().setValue(QStringLiteral("dockFont"), stored);
    m_controller->chooseDockModeFontButtonClicked();
    const QFont shown = m_controller->fontPanel()->currentFont();
    const std::optional<QFont> font = FontString::fontFromString(stored);
    QVERIFY(font);
    QCOMPARE(shown.family(), QFontInfo(*font).family());
    QCOMPARE(EditorFonts::fontSize(shown), EditorFonts::fontSize(*font));
    const QFontInfo drawn(shown);
    QCOMPARE(drawn.style(), QFont::StyleNormal);
    QCOMPARE(drawn.weight(), int(QFont::Normal));
    QVERIFY(!shown.underline() && !shown.strikeOut());
    // Opening it changed nothing.
    QCOMPARE(settings().value(QStringLiteral("dockFont")).toString(), stored);
    QCOMPARE(m_posts->count(), 0);
}

// The chooser is driven as a person drives it: the stored face comes up, a size is picked.
void TestPreferences::fontChoice()
{
    QFETCH(bool, dock);
    QFETCH(qreal, pickedSize);
    QFETCH(QString, stored);
    QFETCH(bool, throughDialog);

    m_controller->showWindow();
    if (dock)
        m_controller->chooseDockModeFontButtonClicked();
    else
        m_controller->chooseMenuBarModeFontButtonClicked();
    FontPanel* panel = m_controller->fontPanel();
    QVERIFY(panel && panel->isVisible());
    QVERIFY(!panel->isModal());
    QFont picked = panel->currentFont();
    picked.setPointSizeF(pickedSize);
    if (throughDialog)
        panel->setCurrentFont(picked);
    else if (dock)
        m_controller->changeDockFont(picked);
    else
        m_controller->changeMenuBarFont(picked);

    const QString key = dock ? QStringLiteral("dockFont") : QStringLiteral("menuBarFont");
    const Ui::PreferencesWindow& ui = m_controller->ui();
    QLineEdit* field = dock ? ui.dockFontTextField : ui.menuBarFontTextField;
    QLineEdit* other = dock ? ui.menuBarFontTextField : ui.dockFontTextField;
    const QString otherBefore = other->text();
    if (stored.isEmpty()) {
        QVERIFY2(!settings().contains(key), qPrintable(settings().value(key).toString()));
        QCOMPARE(m_posts->count(), 0);
        QCOMPARE(field->text(), m_defaults->registeredDefaults().value(key).toString());
    } else {
        QCOMPARE(settings().value(key).toString(), stored);
        QCOMPARE(m_posts->count(), 1);
        QCOMPARE(field->text(), stored);
    }
    QCOMPARE(other->text(), otherBefore);
    QVERIFY(
        !settings().contains(dock ? QStringLiteral("menuBarFont") : QStringLiteral("dockFont")));
}

// Every row of the font chooser shows whole, its button included, at any size; Escape in the
// preferences closes both windows, and Close closes the chooser alone.
void TestPreferences::fontPanelShowsWholeAndGoesWithTheWindow()
{
    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_controller->window()));
    m_controller->chooseDockModeFontButtonClicked();
    FontPanel* panel = m_controller->fontPanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QPushButton* close = panel->findChild<QPushButton*>();
    QVERIFY(close);
    for (const int size : {18, 60, FontPanel::maximumSize}) {
        QFont font = panel->currentFont();
        font.setPixelSize(size);
        panel->setCurrentFont(font);
        QApplication::processEvents();
        for (const QWidget* row : panel->findChildren<QWidget*>()) {
            if (!row->isVisibleTo(panel) || row->parentWidget() != panel)
                continue;
            QVERIFY2(panel->rect().contains(row->geometry()),
                     qPrintable(QStringLiteral("%1 at size %2")
                                    .arg(QString::fromLatin1(row->metaObject()->className()))
                                    .arg(size)));
        }
    }
    panel->grab().save(QDir::temp().filePath(QStringLiteral("kalo-font-panel.png")));

    close->click();
    QVERIFY(!panel->isVisible());
    QVERIFY(m_controller->window()->isVisible());

    m_controller->chooseDockModeFontButtonClicked();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    m_controller->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_controller->window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_controller->window()->isVisible());
    QVERIFY(!panel->isVisible());
}

void TestPreferences::shortcut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("stored"); // empty: refused

    QTest::newRow("Ctrl+Alt") << int(Qt::Key_K) << (Qt::ControlModifier | Qt::AltModifier)
                              << "Ctrl+Alt+K";
    QTest::newRow("Shift and a function key")
        << int(Qt::Key_F5) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Shift+F5";
    QTest::newRow("Alt and a digit")
        << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier) << "Alt+1";
    QTest::newRow("Meta only") << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::MetaModifier) << "";
    QTest::newRow("Meta with Ctrl")
        << int(Qt::Key_K) << (Qt::MetaModifier | Qt::ControlModifier) << "";
    QTest::newRow("no modifier") << int(Qt::Key_K) << Qt::KeyboardModifiers() << "";
}

void TestPreferences::shortcut()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, stored);

    // A shortcut held before must survive a refused one.
    m_defaults->setObject(QStringLiteral("Ctrl+Shift+J"), QStringLiteral("hotkey"));
    makeController();
    m_controller->showWindow();
    ShortcutRecorder* recorder = m_controller->ui().hotkeyRecorder;
    recorder->setFocus();
    QTest::keyClick(recorder, Qt::Key(key), modifiers);

    if (stored.isEmpty()) {
        QCOMPARE(settings().value(QStringLiteral("hotkey")).toString(),
                 QStringLiteral("Ctrl+Shift+J"));
        QCOMPARE(m_posts->count(), 0);
        QCOMPARE(recorder->keySequence(), QKeySequence(QStringLiteral("Ctrl+Shift+J")));
    } else {
        QCOMPARE(settings().value(QStringLiteral("hotkey")).toString(), stored);
        QCOMPARE(m_posts->count(), 1);
        QCOMPARE(recorder->keySequence(), QKeySequence(stored));
    }
}

void TestPreferences::clearedShortcutRemovesTheSetting()
{
    m_defaults->setObject(QStringLiteral("Ctrl+Alt+K"), QStringLiteral("hotkey"));
    makeController();
    m_controller->showWindow();
    ShortcutRecorder* recorder = m_controller->ui().hotkeyRecorder;
    // Recording anew empties the field first; that alone must not remove the shortcut.
    recorder->setFocus();
    QTest::keyClick(recorder, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(settings().value(QStringLiteral("hotkey")).toString(), QStringLiteral("Ctrl+Alt+L"));
    QCOMPARE(m_posts->count(), 1);

    QToolButton* clearButton = recorder->findChild<QToolButton*>();
    QVERIFY(clearButton);
    QTest::mouseClick(clearButton, Qt::LeftButton);
    QVERIFY(!settings().contains(QStringLiteral("hotkey")));
    QCOMPARE(m_posts->count(), 2);
    // The registered default answers again, and it binds nothing.
    QVERIFY(!GlobalHotKey::keyFromSetting(m_defaults->objectForKey(QStringLiteral("hotkey"))));
}

void TestPreferences::checkboxes()
{
    std::optional<bool> switched;
    m_controller->setSwitchModeBlock([&](bool menuBarMode) { switched = menuBarMode; });
    m_controller->showWindow();
    const Ui::PreferencesWindow& ui = m_controller->ui();

    ui.menuBarModeCheckbox->click();
    QCOMPARE(switched, std::optional<bool>(true));

    // No launcher beside this test program: the entry is refused, as one that starts nothing
    // at login would be worse than none; the box keeps the state the user gave it.
    const QString entry = m_controller->startAtLoginHelper()->entryPath();
    QVERIFY(entry.startsWith(m_home->path(QStringLiteral("config"))));
    QTest::ignoreMessage(QtWarningMsg, "Failed to SMLoginItemSetEnabled(YES)");
    ui.startAtStartupButton->click();
    QVERIFY(ui.startAtStartupButton->isChecked());
    QVERIFY(!QFile::exists(entry));
    // Neither is a setting the running windows follow.
    QCOMPARE(m_posts->count(), 0);
}

void TestPreferences::appearance_data()
{
    QTest::addColumn<QString>("before"); // empty: never set
    QTest::addColumn<int>("key");        // 0: the shown entry chosen again
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored"); // empty: not written

    QTest::newRow("dark from the default") << "" << int(Qt::Key_End) << 2 << "dark";
    QTest::newRow("light from the default") << "" << int(Qt::Key_Down) << 1 << "light";
    QTest::newRow("back to the desktop") << "dark" << int(Qt::Key_Home) << 0 << "desktop";
    QTest::newRow("the default chosen again") << "" << 0 << 0 << "";
    QTest::newRow("dark chosen again") << "dark" << 0 << 2 << "dark";
    QTest::newRow("unknown value shows the desktop's") << "sepia" << 0 << 0 << "desktop";
}

// Written only when the choice changes, and then announced, so that the windows follow.
void TestPreferences::appearance()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, shown);
    QFETCH(QString, stored);

    if (!before.isEmpty())
        m_defaults->setObject(before, QStringLiteral("appearance"));
    makeController();
    m_controller->showWindow();
    QComboBox* popUp = m_controller->ui().appearancePopUp;
    QCOMPARE(popUp->count(), 3);
    QCOMPARE(popUp->itemText(0), QStringLiteral("Match the desktop"));
    popUp->setFocus();
    if (key)
        QTest::keyClick(popUp, Qt::Key(key));
    else
        emit popUp->activated(popUp->currentIndex());
    QCOMPARE(popUp->currentIndex(), shown);

    const bool written = stored != (before.isEmpty() ? QStringLiteral("desktop") : before);
    if (stored.isEmpty())
        QVERIFY(!settings().contains(QStringLiteral("appearance")));
    else
        QCOMPARE(settings().value(QStringLiteral("appearance")).toString(), stored);
    QCOMPARE(m_posts->count(), !stored.isEmpty() && written ? 1 : 0);
}

void TestPreferences::escapeClosesTheWindow_data()
{
    QTest::addColumn<QString>("focus");
    for (const char* focus : {"precision", "shortcut", "appearance", "checkbox"})
        QTest::newRow(focus) << QString::fromLatin1(focus);
}

// Wherever the keyboard is, Escape closes the window, and a typed precision is kept.
void TestPreferences::escapeClosesTheWindow()
{
    QFETCH(QString, focus);
    m_defaults->setObject(QStringLiteral("Ctrl+Alt+K"), QStringLiteral("hotkey"));
    makeController();
    m_controller->showWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_controller->window()));
    const Ui::PreferencesWindow& ui = m_controller->ui();
    QSpinBox* precision = ui.precisionTextField;
    precision->setFocus();
    precision->selectAll();
    QTest::keyClicks(precision, QStringLiteral("5"));
    QWidget* target = precision;
    if (focus == u"shortcut")
        target = ui.hotkeyRecorder;
    else if (focus == u"appearance")
        target = ui.appearancePopUp;
    else if (focus == u"checkbox")
        target = ui.startAtStartupButton;
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QVERIFY(!m_controller->window()->isVisible());
    QCOMPARE(settings().value(QStringLiteral("maximumFractDigits")).toInt(), 5);
    // Escape is no shortcut to record.
    QCOMPARE(settings().value(QStringLiteral("hotkey")).toString(), QStringLiteral("Ctrl+Alt+K"));
}

void TestPreferences::delegateOpensOneWindowAndFollowsIt()
{
    auto defaults = std::make_unique<UserDefaults>(std::make_unique<QSettings>(
        m_home->path(QStringLiteral("delegate.conf")), QSettings::IniFormat));
    // Nothing leaves the machine: no notice feed, no update check.
    const QString unreachable = QStringLiteral("http://127.0.0.1:9/");
    defaults->setObject(unreachable, ServiceSettings::noticeFeedURLKey);
    defaults->setObject(unreachable, ServiceSettings::appcastURLKey);
    AppDelegate delegate(std::move(defaults));
    delegate.applicationDidFinishLaunching();
    CalculatorView* widget = delegate.dockController()->widget()->view();
    QCOMPARE(widget->maximumFractionDigits(), 2);

    QAction* preferences = nullptr;
    for (QAction* action : delegate.mainMenu()->actions())
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+,")))
            preferences = action;
    QVERIFY(preferences && preferences->isEnabled());
    preferences->trigger();
    PreferencesWindowController* controller = delegate.preferencesWindowController();
    QVERIFY(controller->window()->isVisible());
    controller->window()->showMinimized();
    preferences->trigger();
    QCOMPARE(delegate.preferencesWindowController(), controller);
    QVERIFY(controller->window()->isVisible() && !controller->window()->isMinimized());

    // Digits and the dock font reach the running widget at once.
    QSpinBox* field = controller->ui().precisionTextField;
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("6"));
    QCOMPARE(widget->maximumFractionDigits(), 6);

    controller->chooseDockModeFontButtonClicked();
    QFont picked = controller->fontPanel()->currentFont();
    picked.setPointSize(30);
    controller->fontPanel()->setCurrentFont(picked);
    QCOMPARE(FontString::stringFromFont(widget->font()), QStringLiteral("Helvetica,30"));

    // So does the menu-bar font, to the panel's widget, while the dock runs.
    controller->chooseMenuBarModeFontButtonClicked();
    QFont menuBarPick = controller->fontPanel()->currentFont();
    menuBarPick.setPointSize(21);
    controller->fontPanel()->setCurrentFont(menuBarPick);
    const QFont menuBarFont = delegate.trayAnchor()->widget()->view()->font();
    QCOMPARE(FontString::stringFromFont(menuBarFont), QStringLiteral("Lucida Grande,21"));
    QCOMPARE(FontString::stringFromFont(widget->font()), QStringLiteral("Helvetica,30"));

    // The appearance reaches Kalo's colours at once.
    QCOMPARE(delegate.kaloPalette().appearance(), KaloPalette::Light);
    QTest::keyClick(controller->ui().appearancePopUp, Qt::Key_End);
    QCOMPARE(delegate.kaloPalette().appearance(), KaloPalette::Dark);
    QCOMPARE(widget->calcTextView()->palette().color(QPalette::Base),
             delegate.kaloPalette().color(KaloPalette::TextBackground));
    QTest::keyClick(controller->ui().appearancePopUp, Qt::Key_Home);
    QCOMPARE(delegate.kaloPalette().appearance(), KaloPalette::Light);
    delegate.applicationWillTerminate();
}

KALO_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
