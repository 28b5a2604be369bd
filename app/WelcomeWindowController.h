// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLocale>
#include <QObject>
#include <QPointer>

#include <memory>

class QTextBrowser;
class QWidget;
namespace Ui
{
class WelcomeWindow;
}

// The welcome sheet of the first start: the window of "WelcomeWindow.ui" with the "Welcome"
// text in the locale's language, shown over the calculator window until Continue is pressed.
// It is as tall as its text, as far as the screen lets it be.
class WelcomeWindowController : public QObject
{
    Q_OBJECT
public:
    // The sheet hangs from parentWindow, titleBarHeight below its top, and is its child.
    WelcomeWindowController(QWidget* parentWindow, int titleBarHeight,
                            const QLocale& locale = QLocale::system(), QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    // Loaded on first access, with its text read in.
    QDialog* window();
    QTextBrowser* textView();
    // Shows the window as a sheet: modal for the parent window only, attached below its
    // title bar, following it when it moves.
    void beginSheet();
    void continueButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _windowDidLoad();
    void _placeSheet();

    std::unique_ptr<Ui::WelcomeWindow> m_ui;
    QPointer<QWidget> m_sheetParent;
    int m_titleBarHeight;
    QLocale m_locale;
    // A child of the sheet's parent, which owns it.
    QPointer<QDialog> m_window;
};
