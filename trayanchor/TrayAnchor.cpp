// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayAnchor.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace
{

// Our own button sits this far from the corner of the screen's free area.
constexpr int buttonMargin = 4;

} // namespace

TrayAnchor::TrayAnchor(const QIcon& image, std::unique_ptr<QMenu> menu, Handler handler,
                       QObject* parent)
    : QObject(parent), m_image(image), m_menu(std::move(menu)), m_handler(std::move(handler))
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        initStatusItem10();
    else
        initStatusItem();
    _connectMenu();
}

TrayAnchor::~TrayAnchor()
{
    // The tray may still refer to the menu, so the icon goes first.
    m_statusItem.reset();
    m_statusItemButton.reset();
}

void TrayAnchor::initStatusItem10()
{
    m_statusItem = std::make_unique<QSystemTrayIcon>(m_image);
    // What a StatusNotifierItem host shows as the icon's name when the pointer rests on it.
    m_statusItem->setToolTip(QGuiApplication::applicationDisplayName());
    // The tray shows the menu for a right click itself: over XEmbed Qt pops it up, a
    // StatusNotifierItem host draws it from the exported menu.
    m_statusItem->setContextMenu(m_menu.get());
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The click arrives without an input event of ours, so ask for the keyboard.
                statusItemActivated(reason, QGuiApplication::queryKeyboardModifiers());
            });
    m_statusItem->show();
}

void TrayAnchor::initStatusItem()
{
    m_statusItemButton = std::make_unique<StatusItemButton>(m_image);
    m_statusItemButton->setDelegate(this);
    m_statusItemButton->setWindowTitle(QGuiApplication::applicationDisplayName());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        const QSize size = m_statusItemButton->size();
        m_statusItemButton->move(free.right() + 1 - buttonMargin - size.width(),
                                 free.top() + buttonMargin);
    }
    m_statusItemButton->show();
}

void TrayAnchor::_connectMenu()
{
    if (!m_menu)
        return;
    // However the menu opens (the tray pops it up at the pointer, over the icon), it moves
    // beside the icon before it is on the screen.
    m_menu->installEventFilter(this);
    // A menu the tray opens by its own means is a right click as well.
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        if (!m_openingMenu)
            _callHandler(false);
    });
}

void TrayAnchor::setMenu(std::unique_ptr<QMenu> menu)
{
    if (m_statusItem)
        m_statusItem->setContextMenu(menu.get());
    m_menu = std::move(menu);
    _connectMenu();
}

void TrayAnchor::setImage(const QIcon& image)
{
    m_image = image;
    if (m_statusItem)
        m_statusItem->setIcon(image);
    if (m_statusItemButton)
        m_statusItemButton->setImage(image);
}

std::optional<QRect> TrayAnchor::statusItemView() const
{
    if (m_statusItemButton)
        return m_statusItemButton->frameGeometry();
    if (m_statusItem) {
        const QRect frame = m_statusItem->geometry();
        if (frame.isValid())
            return frame;
    }
    if (m_lastClick)
        return QRect(*m_lastClick, QSize(0, 0));
    return std::nullopt;
}

void TrayAnchor::statusItemActivated(QSystemTrayIcon::ActivationReason reason,
                                     Qt::KeyboardModifiers modifiers)
{
    // A host that reports no frame still tells us where the pointer is.
    m_lastClick = QCursor::pos();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (modifiers & Qt::AltModifier)
            _openMenu(*m_lastClick);
        else
            leftClick10();
        return;
    case QSystemTrayIcon::Context:
        // Over XEmbed the menu is open already and the handler has been told.
        if (!m_menu || !m_menu->isVisible())
            _openMenu(*m_lastClick);
        return;
    case QSystemTrayIcon::DoubleClick:
        // Its first press came as a Trigger; a second toggle would undo the first.
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return;
    }
}

void TrayAnchor::leftClick10()
{
    _callHandler(true);
}

void TrayAnchor::statusItemButtonLeftClick(StatusItemButton*)
{
    _callHandler(true);
}

void TrayAnchor::statusItemButtonRightClick(StatusItemButton* button)
{
    _openMenu(button->mapToGlobal(QPoint(0, button->height())));
}

QPoint TrayAnchor::menuPosition(const QRect& icon, const QSize& menu, const QRect& screen)
{
    int y = icon.bottom() + 1;
    if (y + menu.height() > screen.bottom() + 1 && icon.top() - menu.height() >= screen.top())
        y = icon.top() - menu.height();
    const int x = std::max(screen.left(), std::min(icon.left(), screen.right() + 1 - menu.width()));
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - menu.height()));
    return QPoint(x, y);
}

bool TrayAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu.get() && event->type() == QEvent::Show)
        _placeMenu();
    return QObject::eventFilter(watched, event);
}

void TrayAnchor::_placeMenu()
{
    // A host that reports no frame for the icon (a StatusNotifierItem host) places its menus
    // itself.
    QRect icon;
    if (m_statusItemButton)
        icon = m_statusItemButton->frameGeometry();
    else if (m_statusItem)
        icon = m_statusItem->geometry();
    if (!icon.isValid())
        return;
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    m_menu->move(menuPosition(icon, m_menu->size(), screen->availableGeometry()));
}

void TrayAnchor::_callHandler(bool leftClick)
{
    if (m_handler)
        m_handler(leftClick);
}

void TrayAnchor::_openMenu(const QPoint& at)
{
    _callHandler(false);
    if (!m_menu)
        return;
    m_openingMenu = true;
    m_menu->popup(at);
    m_openingMenu = false;
}
