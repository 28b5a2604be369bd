// SPDX-License-Identifier: GPL-3.0-or-later
// The one pointer-state machine under the text and image buttons, driven by real mouse and key
// events on the offscreen platform, and the shell's buttons as keyboard and screen-reader users
// meet them in the dock window and the menu-bar panel.
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "DockModeController.h"
#include "EditorFonts.h"
#include "GuiTestMain.h"
#include "ImageMomentaryButton.h"
#include "KaloWidget.h"
#include "MenuBarContentView.h"
#include "MenuBarModeController.h"
#include "NumberMomentaryButton.h"
#include "ResultViewController.h"
#include "TextMomentaryButton.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace
{

QImage solid(const QColor& color)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// One button of either kind in a window of its own, counting its actions.
struct ButtonWindow {
    explicit ButtonWindow(const QString& kind)
    {
        window.resize(200, 100);
        if (kind == u"text") {
            auto* text = new TextMomentaryButton(&window);
            text->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 14));
            text->setText(QStringLiteral("Quit"));
            text->setFrame(QRectF(QPointF(20, 20), text->intrinsicContentSize()));
            text->setAction([this](TextMomentaryButton*) { ++actions; });
            button = text;
        } else {
            auto* image = new ImageMomentaryButton(QRect(20, 20, 20, 20), &window);
            image->setDefaultImage(solid(Qt::black));
            image->setOverDefaultImage(solid(Qt::red));
            image->setClickedImage(solid(Qt::green));
            image->setDisabledImage(solid(Qt::gray));
            image->setAction([this](ImageMomentaryButton*) { ++actions; });
            button = image;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The state the button shows: an image button shows its idle image after a click.
    MomentaryButton::State shown() const
    {
        if (auto* image = qobject_cast<ImageMomentaryButton*>(button))
            return image->imageState();
        return button->state();
    }
    QPoint inside() const { return button->geometry().center(); }
    QPoint outside() const { return QPoint(150, 80); }

    QWidget window;
    MomentaryButton* button = nullptr;
    int actions = 0;
};

MomentaryButton::State stateNamed(const QString& name)
{
    static const QHash<QString, MomentaryButton::State> states{
        {QStringLiteral("Normal"), MomentaryButton::Normal},
        {QStringLiteral("Over"), MomentaryButton::Over},
        {QStringLiteral("Pressed"), MomentaryButton::Pressed},
        {QStringLiteral("Disabled"), MomentaryButton::Disabled}};
    return states.value(name, MomentaryButton::State(-1));
}

} // namespace

class TestMomentaryButtons : public QObject
{
    Q_OBJECT
private slots:
    void pointerStates_data();
    void pointerStates();
    void keysPress_data();
    void keysPress();
    void clickLeavesTheFocus();
    void dockWindowButton();
    void panelButtons();
};

// Each step is an input and the state the button shows after it: "enter" and "leave" move the
// pointer over the window without a button held, "press" and "release" happen where the
// pointer is, "out" and "in" move it with the button held, "hide" and "show" the window.
void TestMomentaryButtons::pointerStates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("actions");

    for (const QString& kind : {QStringLiteral("text"), QStringLiteral("image")}) {
        const bool text = kind == u"text";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", qPrintable(kind), name) << kind;
        };
        row("hover") << QStringList{"enter=Over", "leave=Normal"} << 0;
        // An image button shows its idle image after a click, the pointer still inside.
        row("click") << QStringList{"enter=Over", "press=Pressed",
                                    text ? "release=Over" : "release=Normal", "leave=Normal"}
                     << 1;
        // A result stays blue from the press to the release wherever the pointer goes; an
        // image button lets go of its pressed image outside.
        row("release outside") << QStringList{"enter=Over", "press=Pressed",
                                              text ? "out=Pressed" : "out=Normal", "release=Normal"}
                               << 0;
        row("back in before the release")
            << QStringList{"enter=Over", "press=Pressed", text ? "out=Pressed" : "out=Normal",
                           "in=Pressed", text ? "release=Over" : "release=Normal"}
            << 1;
        // Minimised and restored with the pointer over it: no leave comes, yet it is idle.
        row("hidden while over") << QStringList{"enter=Over", "hide=Normal", "show=Normal"} << 0;
        row("two clicks") << QStringList{"enter=Over", "press=Pressed", "release=*",
                                         "press=Pressed", "release=*"}
                          << 2;
    }
    QTest::newRow("image: disabled")
        << QStringLiteral("image")
        << QStringList{"disable=Disabled", "enter=Disabled", "press=Disabled", "release=Disabled"}
        << 0;
}

void TestMomentaryButtons::pointerStates()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, steps);
    QFETCH(int, actions);

    ButtonWindow fixture(kind);
    // Through the window, as the window system delivers them: the pointer's grab by a press,
    // entering and leaving.
    QWindow* window = fixture.window.windowHandle();
    QPoint pointer = fixture.outside();
    QTest::mouseMove(window, pointer);
    for (const QString& step : steps) {
        const QString input = step.section(u'=', 0, 0);
        const QString expected = step.section(u'=', 1);
        if (input == u"enter" || input == u"in") {
            pointer = fixture.inside();
            QTest::mouseMove(window, pointer);
        } else if (input == u"leave" || input == u"out") {
            pointer = fixture.outside();
            QTest::mouseMove(window, pointer);
        } else if (input == u"press") {
            QTest::mousePress(window, Qt::LeftButton, {}, pointer);
        } else if (input == u"release") {
            QTest::mouseRelease(window, Qt::LeftButton, {}, pointer);
        } else if (input == u"hide") {
            fixture.window.hide();
        } else if (input == u"show") {
            fixture.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        } else if (input == u"disable") {
            fixture.button->setEnabled(false);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        if (expected != u"*")
            QVERIFY2(fixture.shown() == stateNamed(expected),
                     qPrintable(step + QStringLiteral(" shows ") +
                                QString::number(int(fixture.shown()))));
    }
    QCOMPARE(fixture.actions, actions);
    QVERIFY(!fixture.button->mouseDown());
}

void TestMomentaryButtons::keysPress_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    for (const QString& kind : {QStringLiteral("text"), QStringLiteral("image")}) {
        QTest::addRow("%s: Space", qPrintable(kind)) << kind << int(Qt::Key_Space);
        QTest::addRow("%s: Return", qPrintable(kind)) << kind << int(Qt::Key_Return);
        QTest::addRow("%s: Enter", qPrintable(kind)) << kind << int(Qt::Key_Enter);
    }
}

// With the focus, Space presses the button until it is let go, as Return does at once; Tab
// reaches it.
void TestMomentaryButtons::keysPress()
{
    QFETCH(QString, kind);
    QFETCH(int, key);

    ButtonWindow fixture(kind);
    QTest::mouseMove(fixture.window.windowHandle(), fixture.outside());
    auto* before = new QLineEdit(&fixture.window);
    before->move(100, 10);
    before->show();
    QWidget::setTabOrder(before, fixture.button);
    fixture.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(fixture.button->hasFocus());

    QTest::keyPress(fixture.button, Qt::Key(key));
    if (key == Qt::Key_Space) {
        QCOMPARE(fixture.button->state(), MomentaryButton::Pressed);
        QCOMPARE(fixture.actions, 0);
    }
    QTest::keyRelease(fixture.button, Qt::Key(key));
    QCOMPARE(fixture.actions, 1);
    QCOMPARE(fixture.button->state(), MomentaryButton::Normal);
}

// Clicking a button acts and leaves the keyboard where it was.
void TestMomentaryButtons::clickLeavesTheFocus()
{
    ButtonWindow fixture(QStringLiteral("text"));
    auto* text = new QLineEdit(&fixture.window);
    text->move(100, 10);
    text->show();
    fixture.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    text->setFocus();
    QTest::mouseClick(fixture.button, Qt::LeftButton, {}, fixture.button->rect().center());
    QCOMPARE(fixture.actions, 1);
    QVERIFY(text->hasFocus());
}

void TestMomentaryButtons::dockWindowButton()
{
    // The window's frame goes to the test's own settings.
    UserDefaults defaults;
    DockModeController dock(defaults);
    int requests = 0;
    dock.setSwitchToMenuBarModeRequestBlock([&] { ++requests; });
    dock.startMode();
    QVERIFY(QTest::qWaitForWindowActive(dock.window()));
    ImageMomentaryButton* button = dock.goMenuBarButton();

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Button);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Switch to menu bar"));
    QCOMPARE(access->text(QAccessible::Description), QStringLiteral("Menu-bar mode"));
    QVERIFY(access->state().focusable);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(requests, 1);

    // From the text, Ctrl+Tab leaves it (Tab itself is a character there) for the title bar,
    // whose buttons Tab follows from left to right, the window's own ones first.
    CalculatorTextView* text = dock.widget()->view()->calcTextView();
    QVERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(dock.window()->closeButton()->hasFocus());
    for (int control = 0; control < 4; ++control)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(requests, 2);
}

void TestMomentaryButtons::panelButtons()
{
    MenuBarModeController controller;
    controller.widget()->setFont(EditorFonts::namedFont(QStringLiteral("Lucida Grande"), 13));
    int dock = 0;
    int preferences = 0;
    controller.setSwitchToDockModeRequestBlock([&] { ++dock; });
    controller.setPreferencesButtonPressedBlock([&] { ++preferences; });
    MenuBarContentView* content = controller.contentView();
    content->window()->show();
    QVERIFY(QTest::qWaitForWindowActive(content->window()));

    const QList<MomentaryButton*> strip{content->dockModeButton(), content->preferencesButton(),
                                        content->quitButton()};
    const QStringList names{QStringLiteral("Switch to dock"), QStringLiteral("Preferences"),
                            QStringLiteral("Quit")};
    for (qsizetype i = 0; i < strip.size(); ++i) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(strip[i]);
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::Button);
        QCOMPARE(access->text(QAccessible::Name), names[i]);
        QCOMPARE(strip[i]->focusPolicy(), Qt::TabFocus);
    }

    // From the text Ctrl+Tab goes to the results, Tab on along the strip from left to right
    // and back to the text; Ctrl+Shift+Tab goes the other way.
    controller.widget()->view()->setText(QStringLiteral("1+1\n2+2"));
    ResultViewController* results = controller.widget()->view()->resultViewController();
    QTRY_VERIFY(results->resultViewAt(1) && results->resultViewAt(1)->numberValue());
    CalculatorTextView* text = controller.widget()->view()->calcTextView();
    text->setFocus();
    // From the first line, where the cursor is.
    controller.widget()->view()->setCursorLocation(0);
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    const QList<QWidget*> forward{results->resultViewAt(0),  results->resultViewAt(1),
                                  content->dockModeButton(), content->preferencesButton(),
                                  content->quitButton(),     text};
    for (QWidget* next : forward) {
        QCOMPARE(QApplication::focusWidget(), next);
        if (next != text)
            QTest::keyClick(next, Qt::Key_Tab);
    }
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), content->quitButton());
    QCOMPARE(controller.widget()->view()->text(), QStringLiteral("1+1\n2+2"));
    // A plain Tab stays a character of the text.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(text->hasFocus());
    QCOMPARE(controller.widget()->view()->text(), QStringLiteral("\t1+1\n2+2"));

    content->dockModeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(content->dockModeButton(), Qt::Key_Return);
    QCOMPARE(dock, 1);
    content->preferencesButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(content->preferencesButton(), Qt::Key_Space);
    QCOMPARE(preferences, 1);
    content->hide();
}

KALO_TEST_MAIN(TestMomentaryButtons)
#include "tst_momentarybuttons.moc"
