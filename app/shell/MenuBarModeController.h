// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AttachedPanelWindow;
class KaloWidget;
class MenuBarContentView;
class TrayAnchor;

// Menu-bar mode: an icon in the system tray and the calculator in a panel that drops from it.
// A click on the icon or the hot key toggles the panel; a right click, the application losing
// focus or the window system closing it hides it. The panel is placed afresh each time it
// shows, at the icon's current place; it, the content and the calculator live as long as the
// controller.
class MenuBarModeController final : public QObject
{
    Q_OBJECT
public:
    using Block = std::function<void()>;

    explicit MenuBarModeController(QObject* parent = nullptr);
    ~MenuBarModeController() override;

    const Block& switchToDockModeRequestBlock() const { return m_switchToDockModeRequestBlock; }
    void setSwitchToDockModeRequestBlock(Block block)
    {
        m_switchToDockModeRequestBlock = std::move(block);
    }
    // Called by the panel's Quit, which ends Kalo without one.
    void setQuitRequestBlock(Block block) { m_quitRequestBlock = std::move(block); }
    const Block& preferencesButtonPressedBlock() const { return m_preferencesButtonPressedBlock; }
    void setPreferencesButtonPressedBlock(Block block)
    {
        m_preferencesButtonPressedBlock = std::move(block);
    }

    // The panel, its strip and the calculator take their colours from the palette, the light
    // ones without one. Not owned.
    void setKaloPalette(const KaloPalette* palette);

    // The calculator in the panel, with the menu-bar mode's insets; built with the panel.
    KaloWidget* widget();
    // None before startMode.
    TrayAnchor* trayAnchor() const { return m_trayAnchor.get(); }
    MenuBarContentView* contentView();
    // The panel, built hidden on first access; placed at the icon's place each time it shows.
    AttachedPanelWindow* window();
    bool isWindowVisible() const;

    // Puts the icon into the tray and builds the content.
    void startMode();
    void showWindow();
    // At launch: the tray takes the icon in a moment after it appears, and only then does the
    // icon have its place. Shows the panel once the place changes, or after patienceMs.
    void showWindowWhenPlaced(int patienceMs = 1000);
    // Lays the content out at its size without showing it, so that a document that arrives
    // before the panel first shows is laid out once at the panel's width, not in a sliver.
    void layoutContent();
    // The hot key: hides a shown panel, shows a hidden one.
    void activate();
    void resign();

    void dockModeButtonClicked();
    void preferencesButtonClicked();
    void quitButtonClicked();

private:
    void _buildWindow();
    void _place();
    void _statusItemClicked(bool leftClick);
    void _hide();

    Block m_switchToDockModeRequestBlock;
    Block m_preferencesButtonPressedBlock;
    Block m_quitRequestBlock;
    std::unique_ptr<TrayAnchor> m_trayAnchor;
    // Holds the content, which holds the calculator.
    std::unique_ptr<AttachedPanelWindow> m_window;
    MenuBarContentView* m_contentView = nullptr;
    KaloWidget* m_widget = nullptr;
    QPointer<const KaloPalette> m_palette;
};
