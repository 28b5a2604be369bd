// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopButtonLayout.h"
#include "KaloPalette.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class ImageMomentaryButton;
class KaloWidget;
class QMenu;
class TitleBarWindow;
class UserDefaults;
class WelcomeWindowController;

// Dock mode: one ordinary window with its own tall title bar, the calculator filling it, and
// an up-arrow button at the title bar's right end that asks for menu-bar mode. The window's
// frame is kept in the settings under "mainwindow". Closing the window ends the application.
class DockModeController : public QObject
{
    Q_OBJECT
public:
    static constexpr int titleBarHeight = 24;
    static constexpr QSize contentSize{460, 400};
    static constexpr QSize minimumSize{400, 400};

    explicit DockModeController(UserDefaults& defaults, QObject* parent = nullptr);
    ~DockModeController() override;

    const std::function<void()>& switchToMenuBarModeRequestBlock() const
    {
        return m_switchToMenuBarModeRequestBlock;
    }
    void setSwitchToMenuBarModeRequestBlock(std::function<void()> block)
    {
        m_switchToMenuBarModeRequestBlock = std::move(block);
    }
    // Asked when the user closes the window, which ends Kalo: false keeps Kalo, and the window,
    // open. Without one the window always closes.
    void setQuitRequestBlock(std::function<bool()> block) { m_quitRequestBlock = std::move(block); }
    // The main menu, opened from the title bar's menu button; its actions' shortcuts work in
    // the window and the welcome sheet. Not owned.
    void setMainMenu(QMenu* menu);
    // The window, the calculator and the welcome sheet take their colours from the palette,
    // the light ones without one. Not owned.
    void setKaloPalette(const KaloPalette* palette);
    // Where the title bar's window buttons stand, as the desktop puts its own.
    void setButtonLayout(const WindowButtonLayout& layout);
    // The main menu under the title bar's menu button; from the keyboard (F10) with its first
    // item chosen.
    void showMainMenu(bool fromKeyboard);

    // The calculator filling the window, with the dock mode's insets; built with the window.
    KaloWidget* widget();
    // Built on first access, in its saved frame or centred on the primary screen; hidden until
    // startMode.
    TitleBarWindow* window();
    ImageMomentaryButton* goMenuBarButton() const { return m_goMenuBarButton; }
    WelcomeWindowController* welcomeWindowController();

    // Shows the window and brings it to the front.
    void startMode();
    // The same: the window comes forward, it is never hidden.
    void activate();
    // The sample document from the application's resources becomes the widget's text.
    void showSampleText();
    void showWelcome();
    void goMenuBarButtonClicked();
    void windowWillClose();
    // Writes the window's frame under "mainwindow".
    void saveFrame();

    // Where the window goes on a first start: the content area centred on the screen, the
    // title bar and border around it.
    static QRect initialFrame(const QRect& screen);

private:
    void _buildWindow();
    void _applyColors();

    UserDefaults& m_defaults;
    std::function<void()> m_switchToMenuBarModeRequestBlock;
    std::function<bool()> m_quitRequestBlock;
    // Holds the calculator, the button and the welcome sheet as its children.
    std::unique_ptr<TitleBarWindow> m_window;
    KaloWidget* m_widget = nullptr;
    ImageMomentaryButton* m_goMenuBarButton = nullptr;
    std::unique_ptr<WelcomeWindowController> m_welcomeWindowController;
    QPointer<QMenu> m_mainMenu;
    KaloPaletteLink m_colors;
    QImage m_arrowImage;
    WindowButtonLayout m_buttonLayout;
};
