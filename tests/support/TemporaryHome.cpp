// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <array>
#include <optional>
#include <vector>

namespace KaloTest
{

namespace
{

struct Variable {
    const char* name;
    const char* folder;
};
constexpr std::array<Variable, 6> variables{{{"HOME", "home"},
                                             {"XDG_DATA_HOME", "data"},
                                             {"XDG_CONFIG_HOME", "config"},
                                             {"XDG_CACHE_HOME", "cache"},
                                             {"XDG_STATE_HOME", "state"},
                                             {"XDG_RUNTIME_DIR", "runtime"}}};

// The variables as they were before the first home, to be put back after the last.
struct Original {
    Original()
    {
        for (const Variable& variable : variables) {
            if (qEnvironmentVariableIsSet(variable.name))
                values.push_back(qgetenv(variable.name));
            else
                values.push_back(std::nullopt);
        }
    }
    void restore() const
    {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (values[i])
                qputenv(variables[i].name, *values[i]);
            else
                qunsetenv(variables[i].name);
        }
    }
    std::vector<std::optional<QByteArray>> values;
};

// Homes in the order they were made; the last is in use.
std::vector<const TemporaryHome*>& liveHomes()
{
    static std::vector<const TemporaryHome*> homes;
    return homes;
}

std::optional<Original>& original()
{
    static std::optional<Original> saved;
    return saved;
}

void use(const TemporaryHome& home)
{
    for (const Variable& variable : variables)
        qputenv(variable.name, QFile::encodeName(home.path(variable.folder)));
    // QSettings reads XDG_CONFIG_HOME once; the system scope would read /etc/xdg.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, home.path("config"));
        QSettings::setPath(format, QSettings::SystemScope, home.path("system"));
    }
}

} // namespace

TemporaryHome::TemporaryHome()
{
    for (const Variable& variable : variables)
        QDir().mkpath(path(variable.folder));
    // Qt refuses a runtime folder that others may enter.
    QFile::setPermissions(path("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (liveHomes().empty())
        original().emplace();
    liveHomes().push_back(this);
    use(*this);
}

TemporaryHome::~TemporaryHome()
{
    std::vector<const TemporaryHome*>& homes = liveHomes();
    const bool inUse = homes.back() == this;
    std::erase(homes, this);
    if (!inUse)
        return;
    if (!homes.empty()) {
        use(*homes.back());
        return;
    }
    original()->restore();
    original().reset();
}

QString TemporaryHome::storagePath() const
{
    return path("data") + QStringLiteral("/com.quellmark.kalo2");
}

QString TemporaryHome::currentPath() const
{
    return storagePath() + QStringLiteral("/current");
}

QString TemporaryHome::prefsPath() const
{
    return storagePath() + QStringLiteral("/prefs.plist");
}

QString TemporaryHome::settingsPath() const
{
    return path("config") + QStringLiteral("/quellmark/kalo2.conf");
}

QProcessEnvironment TemporaryHome::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const Variable& variable : variables)
        environment.insert(QString::fromLatin1(variable.name), path(variable.folder));
    // A Qt program's log goes where the test reads it, and it stays out of the user's session.
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    return environment;
}

} // namespace KaloTest
