// SPDX-License-Identifier: GPL-3.0-or-later
// kalo-search: Kalo's answers for the desktop's search (GNOME Shell's overview, KRunner),
// started by the session bus when the desktop first asks, ended after a minute without a
// question.
#include "KaloTranslations.h"
#include "PreferenceKeys.h"
#include "SearchService.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

int main(int argc, char* argv[])
{
    // A display where the session has one, for the clipboard; the answers need none.
    std::unique_ptr<QCoreApplication> application;
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    // Kalo's settings store, for the fraction digits its results show.
    QCoreApplication::setOrganizationName(QStringLiteral("quellmark"));
    QCoreApplication::setApplicationName(QStringLiteral("kalo2"));
    KaloTranslations::install(application.get(), QLocale::system());

    UserDefaults defaults;
    defaults.registerDefaults(
        {{PreferenceKeys::maximumFractDigits, PreferenceKeys::defaultMaximumFractDigits}});
    const int digits =
        int(std::clamp<qint64>(defaults.integerForKey(PreferenceKeys::maximumFractDigits), 0, 20));
    SearchService service(QDBusConnection::sessionBus(), QLocale::system(), digits);
    if (!service.start())
        return 1;
    QObject::connect(&service, &SearchService::idle, application.get(), &QCoreApplication::quit);
    return application->exec();
}
