// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitSignalNotifier.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <map>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

Q_LOGGING_CATEGORY(lcSignals, "kalo.signals")

// Written by the handler, read by the event loop: [0] is read, [1] is written.
int s_pipe[2] = {-1, -1};
std::map<int, struct sigaction> s_previousActions;

extern "C" void onQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to quit; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

void closePipe()
{
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

QuitSignalNotifier::QuitSignalNotifier(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent)
{
    if (s_pipe[0] >= 0) {
        qCWarning(lcSignals, "Only one quit signal notifier can be active");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_pipe) != 0) {
        qCWarning(lcSignals, "Can't create the quit signal pipe: %s", strerror(errno));
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalNotifier::_readPipe);

    for (const int signalNumber : signalNumbers) {
        struct sigaction action = {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous = {};
        if (::sigaction(signalNumber, &action, &previous) == 0) {
            s_previousActions[signalNumber] = previous;
            m_signalNumbers.append(signalNumber);
        }
    }
}

QuitSignalNotifier::~QuitSignalNotifier()
{
    for (const int signalNumber : std::as_const(m_signalNumbers)) {
        ::sigaction(signalNumber, &s_previousActions[signalNumber], nullptr);
        s_previousActions.erase(signalNumber);
    }
    if (m_notifier) {
        delete m_notifier;
        closePipe();
    }
}

void QuitSignalNotifier::_readPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(s_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(bytes[i]);
    }
}
