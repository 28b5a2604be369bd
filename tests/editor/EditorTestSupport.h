// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the editor's widget tests: typing, and calculators in the dock mode's settings.
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "NumberMomentaryButton.h"
#include "ResultViewController.h"
#include "TestMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <memory>

namespace EditorTestSupport
{

// Types text as the keyboard does: one key event per character, Return for a line feed.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode()
                                                                  : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// A window of the dock mode's size holding a calculator with the dock mode's settings.
struct DockCalculator {
    DockCalculator(QSize size = QSize(460, 400))
    {
        window.resize(size);
        widget->setLocale(KaloTest::testLocale());
        view()->setTextContainerInset(QSizeF(24, 24));
        view()->setResultRightOffset(20);
        view()->setParagraphSpacingK(0.5f);
        view()->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
        view()->setMaximumFractionDigits(2);
        widget->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view()->setResultPaneWidth(9 * 18);
        textView()->setFocus();
    }

    CalculatorView* view() { return widget->view(); }
    CalculatorTextView* textView() { return view()->calcTextView(); }
    ResultViewController* results() { return view()->resultViewController(); }

    // Waits until the engine has delivered the current text's row and the column is placed.
    QString shownResult(std::int64_t row)
    {
        QCoreApplication::processEvents();
        NumberMomentaryButton* button = results()->resultViewAt(row);
        return button ? button->text() : QStringLiteral("<not shown>");
    }

    // Lets the engine finish and the layout settle.
    void settle(int milliseconds = 300)
    {
        QTest::qWait(milliseconds);
        QCoreApplication::processEvents();
    }

    QWidget window;
    KaloWidget* widget = new KaloWidget(&window);
};

// A calculator view alone, without an engine, in the dock mode's settings: results are set by
// the test.
struct DockView {
    DockView(QSize size = QSize(460, 400))
    {
        window.resize(size);
        view = new CalculatorView(&window);
        view->setLocale(KaloTest::testLocale());
        view->setTextContainerInset(QSizeF(24, 24));
        view->setResultRightOffset(20);
        view->setParagraphSpacingK(0.5f);
        view->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
        view->setMaximumFractionDigits(2);
        view->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->setResultPaneWidth(9 * 18);
        textView()->setFocus();
    }

    CalculatorTextView* textView() { return view->calcTextView(); }
    ResultViewController* results() { return view->resultViewController(); }
    // The characters the document holds, as shown.
    QString shownText()
    {
        return view->calcTextStorage()->toRawText().replace(QChar(0x2029), u'\n');
    }

    QWidget window;
    CalculatorView* view;
};

} // namespace EditorTestSupport
