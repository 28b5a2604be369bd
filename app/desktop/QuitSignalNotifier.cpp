// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitSignalNotifier.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <map>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

Q_LOGGING_CATEGORY(lcSignals, "kalo.signals")

// Written by the handler, read by the event loop: [0] is read, [1] is written.
int s_pipe[2] = {-1, -1};
// The same bytes for the watch thread, whose reads block; 0 tells it to stop.
int s_watchPipe[2] = {-1, -1};
std::map<int, struct sigaction> s_previousActions;

constexpr unsigned char stopWatching = 0;

extern "C" void onQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to quit; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    if (s_watchPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t watched = ::write(s_watchPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void closePipe(int (&pipe)[2])
{
    for (int& fd : pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// One byte from the watch pipe; none when it was closed, or within `timeout` (-1: no limit).
std::optional<unsigned char> readWatchPipe(int timeout)
{
    pollfd ready = {s_watchPipe[0], POLLIN, 0};
    int polled;
    while ((polled = ::poll(&ready, 1, timeout)) < 0 && errno == EINTR) {
    }
    if (polled <= 0)
        return std::nullopt;
    unsigned char byte;
    ssize_t count;
    while ((count = ::read(s_watchPipe[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    return count == 1 ? std::optional<unsigned char>(byte) : std::nullopt;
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
    setEndWithoutEventLoop(nullptr, std::chrono::milliseconds(0));
    if (m_notifier) {
        delete m_notifier;
        closePipe(s_pipe);
    }
}

void QuitSignalNotifier::setEndWithoutEventLoop(std::function<bool()> mayEnd,
                                                std::chrono::milliseconds patience)
{
    if (m_watch.joinable()) {
        const unsigned char stop = stopWatching;
        [[maybe_unused]] const ssize_t written = ::write(s_watchPipe[1], &stop, 1);
        m_watch.join();
        const int writeEnd = s_watchPipe[1];
        // The handler stops writing before the pipe closes.
        s_watchPipe[1] = -1;
        ::close(writeEnd);
        closePipe(s_watchPipe);
    }
    m_mayEnd = std::move(mayEnd);
    m_patience = patience;
    if (!m_mayEnd || !isActive())
        return;
    // The handler must never block; the watch thread waits on its end.
    if (::pipe2(s_watchPipe, O_CLOEXEC) != 0 || ::fcntl(s_watchPipe[1], F_SETFL, O_NONBLOCK) != 0) {
        qCWarning(lcSignals, "Can't create the quit watch pipe: %s", strerror(errno));
        closePipe(s_watchPipe);
        return;
    }
    m_watch = std::thread([this] { _watch(); });
}

void QuitSignalNotifier::_watch()
{
    int seen = 0;
    while (const std::optional<unsigned char> byte = readWatchPipe(-1)) {
        if (*byte == stopWatching)
            return;
        ++seen;
        while (m_taken.load() < seen) {
            const std::optional<unsigned char> next = readWatchPipe(int(m_patience.count()));
            if (next && *next == stopWatching)
                return;
            if (next) {
                ++seen;
                continue;
            }
            if (m_taken.load() < seen && m_mayEnd()) {
                qCInfo(lcSignals, "Ending on signal %d without the event loop, which is busy",
                       int(*byte));
                ::_exit(0);
            }
        }
    }
}

void QuitSignalNotifier::_readPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(s_pipe[0], bytes, sizeof bytes)) > 0) {
        m_taken += int(count);
        for (ssize_t i = 0; i < count; ++i)
            emit received(bytes[i]);
    }
}
