#include "AppDelegate.h"
#include "KaloTranslations.h"
#include "QuitSignalNotifier.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The settings store: ~/.config/quellmark/kalo2.conf.
    QApplication::setOrganizationName(QStringLiteral("quellmark"));
    QApplication::setApplicationName(QStringLiteral("kalo2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kalo"));
    QApplication::setDesktopFileName(QStringLiteral("com.quellmark.kalo2"));
    QApplication::setApplicationVersion(QStringLiteral(KALO_VERSION));
    KaloTranslations::install(&application, QLocale::system());

    // Before anything is loaded, so that a request to end during start-up waits in the pipe
    // and ends the process through the same saving path once the event loop runs.
    QuitSignalNotifier quitSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&quitSignals, &QuitSignalNotifier::received, &application,
                     &QApplication::quit);

    AppDelegate delegate;
    QObject::connect(&application, &QApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationWillTerminate);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     &AppDelegate::commitData, Qt::DirectConnection);
    delegate.applicationDidFinishLaunching();

    const int status = application.exec();
    delegate.applicationWillTerminate();
    return status;
}
