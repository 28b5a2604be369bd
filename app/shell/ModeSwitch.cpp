// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModeSwitch.h"

#include "PreferenceKeys.h"
#include "SingleInstance.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

namespace
{

Q_LOGGING_CATEGORY(lcModeSwitch, "kalo.app")

} // namespace

ModeSwitch::ModeSwitch(UserDefaults& defaults, SingleInstance* instance)
    : m_defaults(defaults), m_instance(instance),
      m_program(QCoreApplication::applicationFilePath()),
      m_arguments(QCoreApplication::arguments().mid(1))
{
}

void ModeSwitch::setProgram(const QString& program, const QStringList& arguments)
{
    m_program = program;
    m_arguments = arguments;
}

bool ModeSwitch::switchMode(bool menuBarMode, const std::function<void()>& save)
{
    // An executable replaced or removed by an update since the start: ending here would leave
    // the user without Kalo, so stay.
    const QFileInfo program(m_program);
    if (!program.isFile() || !program.isExecutable()) {
        qCWarning(lcModeSwitch, "Can't switch to %s mode: %s cannot be started",
                  menuBarMode ? "menu-bar" : "dock", qUtf8Printable(m_program));
        return false;
    }

    const QVariant previous = m_defaults.settings().value(PreferenceKeys::menuBarMode);
    m_defaults.setObject(menuBarMode, PreferenceKeys::menuBarMode);
    m_defaults.synchronize();
    if (save)
        save();
    if (m_instance)
        m_instance->release();

    if (!QProcess::startDetached(m_program, m_arguments)) {
        // Nothing is lost: the document is saved. The next start comes back in this mode.
        qCWarning(lcModeSwitch, "Can't start %s for the %s mode", qUtf8Printable(m_program),
                  menuBarMode ? "menu-bar" : "dock");
        if (previous.isValid())
            m_defaults.setObject(previous, PreferenceKeys::menuBarMode);
        else
            m_defaults.removeObjectForKey(PreferenceKeys::menuBarMode);
        m_defaults.synchronize();
    }
    return true;
}
