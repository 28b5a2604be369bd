// SPDX-License-Identifier: GPL-3.0-or-later
// Kalo as screen-reader and keyboard users meet it, on the offscreen platform: every result in
// sight reached from the window through Qt's accessibility interfaces with its line and value,
// the title bar's controls, the shortcut that copies a line's result, Escape on the welcome
// sheet, and Quit's shortcut in each of Kalo's windows.
#include "AppDelegate.h"
#include "AttachedPanelWindow.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "FontString.h"
#include "GuiTestMain.h"
#include "HelpWindow.h"
#include "ImageMomentaryButton.h"
#include "KaloWidget.h"
#include "MenuBarContentView.h"
#include "MenuBarModeController.h"
#include "NumberMomentaryButton.h"
#include "PreferencesWindowController.h"
#include "ResultViewController.h"
#include "ServiceSettings.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "VersionsWindow.h"
#include "WelcomeWindowController.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>

namespace
{

QString sampleText()
{
    QFile sample(QStringLiteral(":/Sample.txt"));
    return sample.open(QIODevice::ReadOnly) ? QString::fromUtf8(sample.readAll()) : QString();
}

// Every accessible object below the root, the root first.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> all{root};
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (int child = 0; child < all[i]->childCount(); ++child) {
            if (QAccessibleInterface* found = all[i]->child(child))
                all.append(found);
        }
    }
    return all;
}

// The sample document in the dock window, its results in place.
struct SampleWindow {
    SampleWindow() : dock(defaults)
    {
        dock.widget()->setLocale(QLocale(QStringLiteral("en_US")));
        // The dock window's font and spacing, as Kalo starts it.
        dock.widget()->view()->setParagraphSpacingK(0.5f);
        dock.widget()->view()->setFont(
            *FontString::fontFromString(QStringLiteral("Helvetica, 18")));
        dock.startMode();
        dock.showSampleText();
        QVERIFY(QTest::qWaitForWindowActive(dock.window()));
        // "Interest: 1000 * rate%" is the tenth line.
        QTRY_VERIFY(results()->resultViewAt(9) && results()->resultViewAt(9)->numberValue());
    }
    ResultViewController* results() { return dock.widget()->view()->resultViewController(); }

    KaloTest::TemporaryHome home;
    UserDefaults defaults;
    DockModeController dock;
};

// A started Kalo in dock mode with a home of its own; Quit is only counted, so that the test
// goes on.
struct RunningKalo {
    explicit RunningKalo(bool firstRun = false)
    {
        auto defaults = std::make_unique<UserDefaults>();
        const QString unreachable = QStringLiteral("http://127.0.0.1:9/");
        defaults->setObject(unreachable, ServiceSettings::noticeFeedURLKey);
        defaults->setObject(unreachable, ServiceSettings::appcastURLKey);
        defaults->setObject(firstRun, QStringLiteral("firstRun"));
        delegate = std::make_unique<AppDelegate>(std::move(defaults));
        quit = action(QStringLiteral("Quit Kalo"));
        QObject::disconnect(quit, &QAction::triggered, qApp, nullptr);
        quits = std::make_unique<QSignalSpy>(quit, &QAction::triggered);
        delegate->applicationDidFinishLaunching();
    }
    ~RunningKalo() { delegate->applicationWillTerminate(); }

    QAction* action(const QString& text) const
    {
        for (QAction* found : delegate->mainMenu()->actions())
            if (found->text() == text)
                return found;
        return nullptr;
    }

    KaloTest::TemporaryHome home;
    std::unique_ptr<AppDelegate> delegate;
    QAction* quit = nullptr;
    std::unique_ptr<QSignalSpy> quits;
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void resultsReachScreenReaders();
    void titleBarControls_data();
    void titleBarControls();
    void titleBarControlsInTheTabOrder();
    void resultOfTheCursorLine_data();
    void resultOfTheCursorLine();
    void copyResultShortcut();
    void escapeClosesTheWelcomeSheet();
    void quitShortcutInEveryWindow_data();
    void quitShortcutInEveryWindow();
    void keysOpenTheMenus_data();
    void keysOpenTheMenus();
    void everyWindowIsAFrame();
};

// From the window down, as a screen reader walks it: the text, and each result in sight with
// its line and its full value.
void TestAccessibility::resultsReachScreenReaders()
{
    SampleWindow fixture;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(fixture.dock.window());
    QVERIFY(root);
    // The window is a frame with its title, as any application's.
    QCOMPARE(root->role(), QAccessible::Window);
    QCOMPARE(root->text(QAccessible::Name), QStringLiteral("Kalo"));
    const QList<QAccessibleInterface*> all = descendants(root);

    QAccessibleInterface* text = nullptr;
    QHash<const QObject*, QAccessibleInterface*> results;
    for (QAccessibleInterface* found : all) {
        // The calculator's text, not the find bar's field.
        if (found->role() == QAccessible::EditableText &&
            qobject_cast<CalculatorTextView*>(found->object()))
            text = found;
        if (found->role() == QAccessible::Button &&
            qobject_cast<NumberMomentaryButton*>(found->object()))
            results.insert(found->object(), found);
    }
    QVERIFY(text && text->textInterface());
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Calculations"));
    QVERIFY(text->textInterface()
                ->text(0, text->textInterface()->characterCount())
                .contains(u"Rent: 1200"));

    // Each result by its line's text, as the line shows it, and its value as the column shows
    // it.
    QStringList lines = sampleText().split(u'\n');
    for (QString& line : lines)
        line.replace(u'*', QChar(0x00d7)).replace(u'-', QChar(0x2212)).replace(u'/', QChar(0x00f7));
    for (const std::int64_t row : fixture.results()->shownRows()) {
        const NumberMomentaryButton* button = fixture.results()->resultViewAt(row);
        QAccessibleInterface* result = results.value(button);
        QVERIFY2(result, qPrintable(lines.value(row)));
        if (button->text().isEmpty()) {
            // A line without a result is nothing to read.
            QVERIFY2(result->state().invisible, qPrintable(lines.value(row)));
            continue;
        }
        QVERIFY2(!result->state().invisible, qPrintable(lines.value(row)));
        // As shown; in full where the column has no room for it.
        const QString shown = button->text() == u"..." ? button->accessibleValue() : button->text();
        QCOMPARE(result->text(QAccessible::Name),
                 QStringLiteral("%1, result %2").arg(lines.value(row), shown));
        QCOMPARE(result->text(QAccessible::Value), shown);
        // Every digit, where the column shows fewer.
        QVERIFY(result->text(QAccessible::Description).isEmpty() ||
                result->text(QAccessible::Description).startsWith(u"Full value "));
        // The bus to screen readers passes the value on as the button's text.
        QAccessibleTextInterface* value = result->textInterface();
        QVERIFY(value);
        QCOMPARE(value->text(0, value->characterCount()), shown);
        QVERIFY(result->actionInterface());
        QVERIFY(result->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    const auto resultOfLine = [&](int line) {
        return results.value(fixture.results()->resultViewAt(line - 1));
    };
    QCOMPARE(resultOfLine(4)->text(QAccessible::Name), QStringLiteral("Rent: 1200, result 1,200"));
    QCOMPARE(resultOfLine(4)->text(QAccessible::Value), QStringLiteral("1,200"));
    // A result worked out from a variable and a percentage.
    QCOMPARE(resultOfLine(10)->text(QAccessible::Value), QStringLiteral("45"));
}

void TestAccessibility::titleBarControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return)}) {
        const char* keyName = key == Qt::Key_Space ? "Space" : "Return";
        QTest::addRow("close, %s", keyName) << int(TitleBarControl::Close) << "Close" << key;
        QTest::addRow("minimise, %s", keyName)
            << int(TitleBarControl::Minimise) << "Minimise" << key;
        QTest::addRow("zoom, %s", keyName) << int(TitleBarControl::Zoom) << "Zoom" << key;
        QTest::addRow("menu, %s", keyName) << int(TitleBarControl::Menu) << "Menu" << key;
    }
}

// Each control is a named button that takes the focus, and the key does what a click does.
void TestAccessibility::titleBarControls()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, key);

    TitleBarWindow window;
    window.resize(460, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QList<TitleBarControl*> controls{window.closeButton(), window.minimiseButton(),
                                           window.zoomButton(), window.menuButton()};
    TitleBarControl* control = controls[kind];
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
    QCOMPARE(access->role(), QAccessible::Button);
    QCOMPARE(access->text(QAccessible::Name), name);
    QVERIFY(access->state().focusable);
    QCOMPARE(control->focusPolicy(), Qt::TabFocus);

    QSignalSpy closing(&window, &TitleBarWindow::windowWillClose);
    QSignalSpy menus(&window, &TitleBarWindow::menuRequested);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key(key));
    switch (kind) {
    case TitleBarControl::Close:
        QCOMPARE(closing.count(), 1);
        QVERIFY(!window.isVisible());
        break;
    case TitleBarControl::Minimise:
        QTRY_VERIFY(window.isMinimized());
        break;
    case TitleBarControl::Zoom:
        // Kalo zooms by itself, to the screen's free area.
        QTRY_COMPARE(window.geometry(), window.screen()->availableGeometry());
        break;
    case TitleBarControl::Menu:
        QCOMPARE(menus.count(), 1);
        // Below the button, where a menu drops from it.
        QCOMPARE(menus.first().first().toPoint(),
                 control->mapToGlobal(QPoint(0, control->height())));
        break;
    }
}

// Ctrl+Tab leaves the text for the results, then the title bar from left to right, and back.
void TestAccessibility::titleBarControlsInTheTabOrder()
{
    SampleWindow fixture;
    TitleBarWindow* window = fixture.dock.window();
    CalculatorTextView* text = fixture.dock.widget()->view()->calcTextView();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    QList<QWidget*> expected;
    for (const std::int64_t row : fixture.results()->shownRows()) {
        if (!fixture.results()->resultViewAt(row)->text().isEmpty())
            expected.append(fixture.results()->resultViewAt(row));
    }
    expected << window->closeButton() << window->minimiseButton() << window->zoomButton()
             << window->menuButton() << fixture.dock.goMenuBarButton() << text;
    for (QWidget* next : expected) {
        QCOMPARE(QApplication::focusWidget(), next);
        if (next != text)
            QTest::keyClick(next, Qt::Key_Tab);
    }
}

void TestAccessibility::resultOfTheCursorLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("expected"); // "-": none

    const QString text = QStringLiteral("note\nrent: 1200\n1/3\n");
    QTest::newRow("start of a line with a result") << text << 5 << "1,200";
    QTest::newRow("end of that line") << text << 15 << "1,200";
    QTest::newRow("rounded as shown") << text << 17 << "0.33";
    QTest::newRow("line without a result") << text << 2 << "-";
    QTest::newRow("empty line after the last break") << text << int(text.size()) << "-";
    QTest::newRow("too wide for the column: whole")
        << QStringLiteral("12345678901234567890123 * 1000") << 0
        << "12,345,678,901,234,567,890,123,000";
}

void TestAccessibility::resultOfTheCursorLine()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, expected);

    KaloWidget widget;
    widget.setLocale(QLocale(QStringLiteral("en_US")));
    widget.resize(460, 400);
    CalculatorView* view = widget.view();
    view->setText(text);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(view->resultViewController()->resultAt(1) ||
                view->resultViewController()->resultAt(0));
    view->setCursorLocation(cursor);
    if (expected == u"-")
        QCOMPARE(view->resultStringAtCursor(), std::optional<QString>());
    else
        QCOMPARE(view->resultStringAtCursor(), std::optional<QString>(expected));
}

// Ctrl+Shift+C, in the menu and from the text, copies the result of the cursor's line.
void TestAccessibility::copyResultShortcut()
{
    RunningKalo kalo;
    QAction* copy = kalo.action(QStringLiteral("Copy Result"));
    QVERIFY(copy);
    QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));

    CalculatorView* view = kalo.delegate->dockController()->widget()->view();
    view->setText(QStringLiteral("note\nrent: 1200"));
    QTRY_VERIFY(view->resultViewController()->resultAt(1));
    QVERIFY(QTest::qWaitForWindowActive(kalo.delegate->dockController()->window()));
    view->setCursorLocation(8);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(view->calcTextView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1,200"));
    // A line without a result leaves the clipboard as it was.
    view->setCursorLocation(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(view->calcTextView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(view->text(), QStringLiteral("note\nrent: 1200"));
}

void TestAccessibility::escapeClosesTheWelcomeSheet()
{
    SampleWindow fixture;
    fixture.dock.showWelcome();
    QDialog* sheet = fixture.dock.welcomeWindowController()->window();
    // A window manager hands the keyboard to the new sheet; here the test does.
    sheet->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), sheet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!sheet->isVisible());
    // The text has the keyboard again, as after Continue.
    QTRY_VERIFY(fixture.dock.window()->isActiveWindow());
    QCOMPARE(fixture.dock.widget()->view()->text(), sampleText());
}

void TestAccessibility::quitShortcutInEveryWindow_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"dock", "welcome sheet", "preferences", "help", "panel"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TestAccessibility::quitShortcutInEveryWindow()
{
    QFETCH(QString, window);

    RunningKalo kalo(window == u"welcome sheet");
    AppDelegate& delegate = *kalo.delegate;
    QWidget* shown = delegate.dockController()->window();
    if (window == u"welcome sheet") {
        shown = delegate.dockController()->welcomeWindowController()->window();
    } else if (window == u"preferences") {
        delegate.preferencesClicked();
        shown = delegate.preferencesWindowController()->window();
    } else if (window == u"help") {
        delegate.helpClicked();
        shown = delegate.helpWindow();
    } else if (window == u"panel") {
        delegate.trayAnchor()->showWindow();
        shown = delegate.trayAnchor()->window();
    }
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == shown);
    QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(kalo.quits->count(), 1);
}

void TestAccessibility::keysOpenTheMenus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("mainMenu"); // else the text's context menu
    QTest::newRow("F10 in the dock window") << "dock" << int(Qt::Key_F10) << false << true;
    QTest::newRow("Shift+F10 in the text") << "dock" << int(Qt::Key_F10) << true << false;
    QTest::newRow("F10 in the panel") << "panel" << int(Qt::Key_F10) << false << true;
    QTest::newRow("Shift+F10 in the panel") << "panel" << int(Qt::Key_F10) << true << false;
    QTest::newRow("F10 in Preferences") << "preferences" << int(Qt::Key_F10) << false << true;
}

// F10 opens Kalo's menu, with its first item chosen so that the arrows and Return work at
// once; Shift+F10 the context menu of the text, at its cursor. (The Menu key, which the window
// system turns into a request for that menu, is the end-to-end tests' part.)
void TestAccessibility::keysOpenTheMenus()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(bool, mainMenu);

    RunningKalo kalo;
    AppDelegate& delegate = *kalo.delegate;
    QWidget* shown = delegate.dockController()->window();
    CalculatorView* view = delegate.dockController()->widget()->view();
    if (window == u"panel") {
        delegate.trayAnchor()->showWindow();
        shown = delegate.trayAnchor()->window();
        view = delegate.trayAnchor()->widget()->view();
    } else if (window == u"preferences") {
        delegate.preferencesClicked();
        shown = delegate.preferencesWindowController()->window();
    }
    view->setText(QStringLiteral("12 * 3\nrent 1200"));
    view->setCursorLocation(3);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    if (window != u"preferences")
        view->calcTextView()->setFocus();
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == shown);

    // Through the window, as the window system hands a key over.
    QTest::keyClick(shown->windowHandle(), Qt::Key(key),
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QMenu* opened = nullptr;
    QTRY_VERIFY((opened = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    if (mainMenu) {
        QCOMPARE(opened, delegate.mainMenu());
        QCOMPARE(opened->activeAction(), opened->actions().first());
        if (window == u"dock") {
            // Under the title bar's menu button, as a click opens it (moved left where the
            // screen ends).
            const TitleBarControl* button = delegate.dockController()->window()->menuButton();
            const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
            QCOMPARE(opened->pos().y(), under.y());
            QVERIFY(opened->geometry().left() <= under.x() &&
                    opened->geometry().right() >= under.x());
        } else {
            QVERIFY(shown->frameGeometry().contains(opened->pos()));
        }
        // It drops from the window it was opened in.
        QCOMPARE(opened->windowHandle()->transientParent(), shown->windowHandle());
    } else {
        // The text's own menu, at its cursor.
        QVERIFY(opened != delegate.mainMenu());
        QVERIFY(std::any_of(opened->actions().cbegin(), opened->actions().cend(),
                            [](const QAction* action) {
                                return action->text().contains(QStringLiteral("Paste"));
                            }));
        CalculatorTextView* text = view->calcTextView();
        const QPoint cursor = text->viewport()->mapToGlobal(text->cursorRect().bottomLeft());
        QVERIFY2(std::abs(opened->pos().x() - cursor.x()) <= 4 &&
                     std::abs(opened->pos().y() - cursor.y()) <= text->cursorRect().height(),
                 qPrintable(QStringLiteral("%1,%2 for %3,%4")
                                .arg(opened->pos().x())
                                .arg(opened->pos().y())
                                .arg(cursor.x())
                                .arg(cursor.y())));
    }
    QTest::keyClick(opened, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(view->text(), QStringLiteral("12 * 3\nrent 1200"));
}

// A screen reader meets each of Kalo's windows as a frame with its title.
void TestAccessibility::everyWindowIsAFrame()
{
    RunningKalo kalo;
    AppDelegate& delegate = *kalo.delegate;
    delegate.preferencesClicked();
    delegate.helpClicked();
    delegate.earlierVersionsClicked();
    delegate.trayAnchor()->showWindow();
    const QList<QWidget*> windows{
        delegate.dockController()->window(), delegate.preferencesWindowController()->window(),
        delegate.helpWindow(), delegate.versionsWindow(), delegate.trayAnchor()->window()};
    for (QWidget* window : windows) {
        QVERIFY(window);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(window);
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::Window);
        QCOMPARE(access->text(QAccessible::Name), window->windowTitle());
    }
    // Menus and dialogs keep their own kind.
    QCOMPARE(QAccessible::queryAccessibleInterface(delegate.mainMenu())->role(),
             QAccessible::PopupMenu);
}

KALO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
