// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivationToken.h"
#include "AppDelegate.h"
#include "KaloTranslations.h"
#include "QuitSignalNotifier.h"
#include "SingleInstance.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // A log line on a standard error that no one reads any more (the launcher, or the Kalo
    // before a mode switch, has ended) must not end Kalo. A handler that does nothing rather
    // than SIG_IGN, so that the programs Kalo starts get the default back.
    struct sigaction ignore = {};
    ignore.sa_handler = [](int) {};
    sigaction(SIGPIPE, &ignore, nullptr);

    // What the desktop handed this launch; Qt's X11 connection takes it out of the environment.
    const ActivationToken launchToken = ActivationToken::fromEnvironment();

    QApplication application(argc, argv);
    // The settings store: ~/.config/quellmark/kalo2.conf.
    QApplication::setOrganizationName(QStringLiteral("quellmark"));
    QApplication::setApplicationName(QStringLiteral("kalo2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalo"));
    QApplication::setDesktopFileName(QStringLiteral("com.quellmark.kalo2"));
    QApplication::setApplicationVersion(QStringLiteral(KALO_VERSION));
    QApplication::setWindowIcon(AppDelegate::applicationIcon());
    KaloTranslations::install(&application, QLocale::system());
    // Kalo ends only when asked to (the dock window's close, Quit, a mode switch, a signal). In
    // menu-bar mode the tray icon is no window Qt counts, so closing Preferences or About while
    // the panel is hidden would otherwise end Kalo.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the document is read: a second Kalo would overwrite what the first one saves. A
    // second launch brings the running one forward, with its token, and ends here. Declared
    // before the delegate, so that the lock goes only after everything that saves.
    // Run by a keyboard shortcut of the desktop's own: as the global key.
    const bool asHotKey = QApplication::arguments().contains(QStringLiteral("--hotkey"));
    SingleInstance instance;
    if (!instance.claim(launchToken, asHotKey ? SingleInstance::Request::HotKey
                                              : SingleInstance::Request::ComeForward))
        return 0;

    // Before anything is loaded, so that a request to end during start-up waits in the pipe
    // and ends the process through the same saving path once the event loop runs.
    QuitSignalNotifier quitSignals({SIGTERM, SIGINT, SIGHUP});

    AppDelegate delegate;
    // Read by the event loop, which runs only after this: no signal is missed meanwhile.
    QObject::connect(&quitSignals, &QuitSignalNotifier::received, &delegate,
                     &AppDelegate::endWithoutAsking);
    // A signal that the event loop has not taken within this time finds the main thread busy
    // (laying out a large document): it ends the process at once when the stored document is
    // whole, so that nothing is lost and the user need not wait.
    quitSignals.setEndWithoutEventLoop([&delegate] { return delegate.mayEndWithoutSaving(); },
                                       std::chrono::milliseconds(200));
    delegate.setSingleInstance(&instance);
    instance.setActivateRequested(
        [&delegate](const ActivationToken& token) { delegate.comeForward(token); });
    instance.setHotKeyRequested(
        [&delegate](const ActivationToken& token) { delegate.globalKey(token); });
    instance.setAppendRequested([&delegate](const QString& line, const ActivationToken& token) {
        delegate.appendLine(line);
        delegate.comeForward(token);
    });
    // While ending, a launch must not ask this process to come forward: it waits for the lock.
    QObject::connect(&application, &QApplication::aboutToQuit, &instance,
                     &SingleInstance::releaseName);
    QObject::connect(&application, &QApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     &AppDelegate::commitData, Qt::DirectConnection);
    delegate.applicationDidFinishLaunching();

    const int status = application.exec();
    // Before the delegate goes: the watch thread asks it.
    quitSignals.setEndWithoutEventLoop(nullptr, std::chrono::milliseconds(0));
    delegate.applicationWillTerminate();
    return status;
}
