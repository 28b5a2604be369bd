// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"

#include <QDialog>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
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
    // Closes the sheet, as Escape does; the calculator has the keyboard again.
    void continueButtonClicked();

    // The sheet's background, border and text follow the palette, the light ones without one.
    void setKaloPalette(const KaloPalette* palette);
    // Actions whose shortcuts work while the sheet has the keyboard (the main menu's, so that
    // Quit works there too).
    void setActions(const QList<QAction*>& actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _windowDidLoad();
    void _placeSheet();
    void _applyColors();

    std::unique_ptr<Ui::WelcomeWindow> m_ui;
    QPointer<QWidget> m_sheetParent;
    int m_titleBarHeight;
    QLocale m_locale;
    // A child of the sheet's parent, which owns it.
    QPointer<QDialog> m_window;
    KaloPaletteLink m_colors;
    QList<QAction*> m_actions;
};
