// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "WindowSystem.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement
{

QPoint centredOn(const QSize& size, const QRect& over, const QRect& screen)
{
    QPoint topLeft(over.x() + (over.width() - size.width()) / 2,
                   over.y() + (over.height() - size.height()) / 2);
    if (screen.isEmpty())
        return topLeft;
    topLeft.setX(std::clamp(topLeft.x(), screen.left(),
                            std::max(screen.left(), screen.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), screen.top(),
                            std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return topLeft;
}

void centreOnWindow(QWidget* window, const QWidget* over)
{
    if (!window || window->isVisible())
        return;
    // Its own size, laid out, before it first shows.
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const bool overShows = over && over->isVisible() && !over->isMinimized();
    if (!WindowSystem::windowsKnowTheirPlace()) {
        if (overShows) {
            window->winId();
            window->windowHandle()->setTransientParent(over->windowHandle());
        }
        return;
    }
    QScreen* screen = overShows ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect target = overShows ? over->frameGeometry() : area;
    // A frame the window manager adds goes round the window; centring the window itself is
    // near enough.
    window->move(centredOn(window->size(), target, area));
}

void popUpMenu(QMenu* menu, const QWidget* from, const QPoint& at, bool fromKeyboard)
{
    if (!menu)
        return;
    if (from && from->window()->windowHandle()) {
        menu->winId();
        menu->windowHandle()->setTransientParent(from->window()->windowHandle());
    }
    menu->popup(at);
    if (!fromKeyboard)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu->setActiveAction(action);
            break;
        }
    }
}

} // namespace WindowPlacement
