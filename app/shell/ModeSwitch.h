// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SingleInstance;
class UserDefaults;

// Moves Kalo into the other mode the only way it can: a new process reads the mode at its
// start. Everything the successor needs is on disk, and the document is free, before the
// successor starts, so it never reads a document the outgoing process has yet to save.
class ModeSwitch
{
public:
    // instance: the claim on the document, given back before the successor starts; none in a
    // process that holds no claim.
    ModeSwitch(UserDefaults& defaults, SingleInstance* instance);

    // The successor: by default this very executable with this process's arguments.
    void setProgram(const QString& program, const QStringList& arguments);
    const QString& program() const { return m_program; }

    // Writes "menuBarMode" and flushes the settings, saves through `save` (the document, the
    // cursor location, the window frame), releases the claim and starts the successor. True
    // when this process must now end. False when nothing was done because the successor
    // could not be started: then this process carries on in its mode.
    bool switchMode(bool menuBarMode, const std::function<void()>& save);

private:
    UserDefaults& m_defaults;
    SingleInstance* m_instance;
    QString m_program;
    QStringList m_arguments;
};
