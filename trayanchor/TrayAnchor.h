// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StatusItemButton.h"
#include "TrayAnchorExport.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

// One icon in the desktop's system tray and what a click on it means: the handler gets true
// for a plain left click, and false for a right click or a left click with Alt held, right
// before the menu opens. Only clicks on the icon count; clicks in the application's windows
// never reach the handler.
//
// Where the desktop has no system tray, the icon is a StatusItemButton of our own, a small
// window at the top right corner of the primary screen; there Alt is not examined.
class TRAYANCHOR_EXPORT TrayAnchor final : public QObject, public StatusItemButtonDelegate
{
    Q_OBJECT
public:
    using Handler = std::function<void(bool)>;

    // Shows the icon at once. The menu is owned from here on.
    TrayAnchor(const QIcon& image, std::unique_ptr<QMenu> menu, Handler handler,
               QObject* parent = nullptr);
    ~TrayAnchor() override;

    // True when the icon lives in the desktop's system tray; false when it is our own button.
    bool isYosemite() const { return m_statusItem != nullptr; }

    QMenu* menu() const { return m_menu.get(); }
    void setMenu(std::unique_ptr<QMenu> menu);
    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QIcon& image() const { return m_image; }
    void setImage(const QIcon& image);
    // The tray icon; none where the desktop has no tray.
    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    // Our own icon where the desktop has no tray; none otherwise.
    StatusItemButton* statusItemButton() const { return m_statusItemButton.get(); }

    // The icon's place on the screen, in global coordinates: the frame the tray reports, or
    // our own button's. A tray that reports no frame (a StatusNotifierItem host) leaves the
    // point of the last click on the icon as an empty rectangle there; before any click, none.
    std::optional<QRect> statusItemView() const;

    // What an activation of the tray icon means, with the keyboard modifiers held at the time.
    void statusItemActivated(QSystemTrayIcon::ActivationReason reason,
                             Qt::KeyboardModifiers modifiers);
    // A plain left click on the tray icon.
    void leftClick10();

    void statusItemButtonLeftClick(StatusItemButton* button) override;
    void statusItemButtonRightClick(StatusItemButton* button) override;

    // Where a menu of that size opens for an icon with that frame, as tray menus do: below
    // the icon, or above it where the screen ends below, its left edge under the icon's, all
    // of it on the screen's free area.
    static QPoint menuPosition(const QRect& icon, const QSize& menu, const QRect& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initStatusItem10();
    void initStatusItem();
    void _connectMenu();
    void _callHandler(bool leftClick);
    // Tells the handler, then opens the menu at a point on the screen.
    void _openMenu(const QPoint& at);
    // Moves the menu beside the icon, where the icon's frame is known.
    void _placeMenu();

    QIcon m_image;
    std::unique_ptr<QMenu> m_menu;
    Handler m_handler;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    std::unique_ptr<StatusItemButton> m_statusItemButton;
    std::optional<QPoint> m_lastClick;
    bool m_openingMenu = false;
};
