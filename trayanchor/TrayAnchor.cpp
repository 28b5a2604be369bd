// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayAnchor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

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
