// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// The keys that open menus in other programs, in every Kalo window that takes them: F10 the
// window's menu (Kalo's main menu), Shift+F10 the context menu of the control that has the
// keyboard, where the Menu key opens it too.
class KeyboardMenus final : public QObject
{
    Q_OBJECT
public:
    // Opens the main menu for the window that has the keyboard.
    using MainMenuOpener = std::function<void(QWidget* window)>;

    explicit KeyboardMenus(MainMenuOpener opener, QObject* parent = nullptr);

    // For the windows to take, as they take the main menu's actions.
    QList<QAction*> actions() const { return {m_mainMenu, m_contextMenu}; }

    // Asks the widget for its context menu as the Menu key does, at its text cursor where it
    // has one, else at its middle.
    static void showContextMenu(QWidget* widget);

private:
    MainMenuOpener m_opener;
    QAction* m_mainMenu;
    QAction* m_contextMenu;
};
