// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland client for the menu test: Kalo's dock window with its menu, the window saved at
// the bottom right of a screen on an earlier session. Once the window shows it prints where
// its menu button is, in the window's coordinates, and a click there opens the menu.
#include "DockModeController.h"
#include "TemporaryHome.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // After the connection to the compositor, whose socket lies in the runtime folder.
    const KaloTest::TemporaryHome home;
    UserDefaults defaults;
    defaults.setObject(QStringLiteral("900 700 480 440"), QStringLiteral("mainwindow"));
    QMenu menu;
    for (const char* item : {"Copy Result", "Preferences…", "Earlier Versions…", "Quit Kalo"})
        menu.addAction(QString::fromUtf8(item));
    DockModeController dock(defaults);
    dock.setMainMenu(&menu);
    dock.startMode();
    QTimer::singleShot(1000, &application, [&] {
        const TitleBarControl* button = dock.window()->menuButton();
        const QPoint centre = button->mapTo(dock.window(), button->rect().center());
        const QPoint under = button->mapTo(dock.window(), QPoint(0, button->height()));
        std::printf("button %d,%d under %d,%d\n", centre.x(), centre.y(), under.x(), under.y());
        std::fflush(stdout);
    });
    return application.exec();
}
