// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the real kalo program on the test's X server with a home of its own, and drives it the
// way a person does: X key and mouse events through xdotool.
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <optional>

#include "CalcDoc.h"
#include "PropertyList.h"
#include "TemporaryHome.h"

namespace KaloProcessSupport
{

// Generous: a loaded machine may take long to start a program, and a deadline only decides
// how long a broken run takes to fail.
constexpr int patience = 30000;

// A home of the test's own for the real kalo (and for this process while it lives): not a
// first start unless a test says so, and what kalo stored there.
class KaloHome : public KaloTest::TemporaryHome
{
public:
    KaloHome()
    {
        // No sample text and no welcome sheet.
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QFile settings(settingsPath());
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nfirstRun=false\n");
    }
    void makeFirstStart() const { QFile::remove(settingsPath()); }

    // The real kalo always goes to the X server, whatever platform this process uses.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = TemporaryHome::environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // The text of "current"; none when there is no readable file.
    std::optional<QString> storedText() const
    {
        if (!QFile::exists(currentPath()))
            return std::nullopt;
        CalcDoc document;
        if (!document.loadFromURL(QUrl::fromLocalFile(currentPath())))
            return std::nullopt;
        return document.text();
    }

    // "cursorLocation" of "prefs.plist"; none without one.
    std::optional<qint64> storedCursorLocation() const
    {
        QFile file(prefsPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const std::optional<QVariant> prefs = PropertyList::propertyListFromData(file.readAll());
        if (!prefs)
            return std::nullopt;
        const QVariant location = prefs->toMap().value(QStringLiteral("cursorLocation"));
        return location.isValid() ? std::optional<qint64>(location.toLongLong()) : std::nullopt;
    }
};

struct Run {
    int status = -1;
    QString output;
};

// A program run to its end; standard output and error together, so that a tool that only
// warns still says something.
inline Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (process.waitForFinished(patience) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

inline QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(patience) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A window's frame on the screen: x, y, width, height.
inline QRect windowFrame(const QString& windowId)
{
    const QString shell =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    QMap<QString, int> values;
    for (const QString& line : shell.split(QLatin1Char('\n')))
        values.insert(line.section(QLatin1Char('='), 0, 0),
                      line.section(QLatin1Char('='), 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// A click at a point of a window, in its own coordinates.
inline void clickWindow(const QString& windowId, const QPoint& at, int button = 1)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
             QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QString::number(button)});
}

inline void focusWindow(const QString& windowId)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
}

// Keys go to the focused window, as a person's do; "\n" is Return (xdotool would send
// Linefeed, which no editor takes for a new line).
inline void typeInto(const QString& windowId, const QString& text)
{
    focusWindow(windowId);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        if (!lines[i].isEmpty())
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
                     lines[i]});
    }
}

// The window's whole text with its results, as the X primary selection offers it once all of
// it is selected. X events come in order: keys typed before are in.
inline QString textOf(const QString& window)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("\u2400 no selection yet"), QClipboard::Selection);
    focusWindow(window);
    // A selection that changes, so that it is offered again.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End"), QStringLiteral("ctrl+a")});
    QElapsedTimer waited;
    waited.start();
    // Empty while the selection changes hands.
    while (waited.elapsed() < patience &&
           (clipboard->text(QClipboard::Selection).isEmpty() ||
            clipboard->text(QClipboard::Selection).startsWith(QChar(0x2400))))
        QTest::qWait(50);
    return clipboard->text(QClipboard::Selection);
}

// The visible windows of Kalo, of one process or of any. Found by their class: the menu-bar
// panel and the tray icon carry their name in _NET_WM_NAME alone, which xdotool's search does
// not read.
inline QStringList kaloWindows(qint64 pid = 0)
{
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--all")};
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--class") << QStringLiteral("^kalo2$");
    return xdotool(arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The one visible window of that size, when there is exactly one.
inline QString windowOfSize(const QSize& size, qint64 pid = 0)
{
    QStringList found;
    for (const QString& window : kaloWindows(pid))
        if (windowFrame(window).size() == size)
            found.append(window);
    return found.size() == 1 ? found.first() : QString();
}

inline QString waitForWindowOfSize(const QSize& size, qint64 pid = 0)
{
    QElapsedTimer waited;
    waited.start();
    QString window;
    while ((window = windowOfSize(size, pid)).isEmpty() && waited.elapsed() < patience)
        QTest::qWait(100);
    return window;
}

// Saves what the X screen shows, for a person to look at.
inline void saveScreen(const QString& name)
{
    const QString path = QDir::temp().filePath(name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo("Screen saved to %s", qPrintable(path));
}

// A program of the desktop that Kalo meets there (a tray, a window manager), running until the
// end of the test: started, then waited for until it shows it serves.
class DesktopService
{
public:
    DesktopService(QString program, QStringList arguments)
        : m_program(std::move(program)), m_arguments(std::move(arguments))
    {
    }
    ~DesktopService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(patience))
            m_process.kill();
    }
    void setEnvironment(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
    }

    // False when it does not start, ends, or never serves within the test's patience.
    bool start(const std::function<bool()>& serves)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(m_program, m_arguments);
        if (!m_process.waitForStarted(patience))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < patience && m_process.state() == QProcess::Running) {
            if (serves())
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
};

// Openbox, running until the end of the test; it announces itself on the root window once it
// manages the screen.
class WindowManager
{
public:
    bool start(const KaloHome& home)
    {
        m_openbox.setEnvironment(home.environment());
        return m_openbox.start([] {
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .output.contains(QStringLiteral("window id"));
        });
    }

private:
    DesktopService m_openbox{QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}};
};

class KaloProcess
{
public:
    explicit KaloProcess(const KaloHome& home) : m_home(home) {}
    ~KaloProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(patience);
        }
    }

    // Starts kalo and waits for its window; false when none shows.
    bool start()
    {
        m_process.setProcessEnvironment(m_home.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QStringLiteral(KALO_PATH), {});
        if (!m_process.waitForStarted(patience))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (m_windowId.isEmpty() && waited.elapsed() < patience &&
               m_process.state() == QProcess::Running) {
            const QString found =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(m_process.processId()),
                         QStringLiteral("--name"), QStringLiteral("^Kalo$")});
            m_windowId = found.section(QLatin1Char('\n'), 0, 0);
            if (m_windowId.isEmpty())
                QTest::qWait(100);
        }
        return !m_windowId.isEmpty();
    }

    const QString& windowId() const { return m_windowId; }
    // The process's visible windows: the calculator's, and a sheet while one shows.
    QStringList visibleWindows() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(m_process.processId()),
                        QStringLiteral("--name"), QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The window's frame on the screen: x, y, width, height.
    QRect windowFrame() const { return KaloProcessSupport::windowFrame(m_windowId); }
    // A click at a point of the window, in its own coordinates.
    void click(const QPoint& at) { clickWindow(m_windowId, at); }
    QProcess& process() { return m_process; }
    QString standardError() { return QString::fromUtf8(m_process.readAllStandardError()); }

    void focus() { focusWindow(m_windowId); }
    void type(const QString& text) { typeInto(m_windowId, text); }
    void key(const QStringList& keys)
    {
        focus();
        xdotool(QStringList{QStringLiteral("key")} + keys);
    }

    // X events reach kalo in order, but a signal overtakes them. Selecting the character
    // before the cursor (shift+Left) makes kalo offer it as the X primary selection; once it
    // does, every key sent before has been handled. `offered` is what kalo puts there: the
    // character alone, or with its line's result where the line calculates.
    bool selectCharacterBeforeCursor(const QString& offered)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("\u2400 no selection yet"), QClipboard::Selection);
        key({QStringLiteral("shift+Left")});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < patience) {
            if (clipboard->text(QClipboard::Selection) == offered)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    bool signal(int signalNumber)
    {
        return ::kill(pid_t(m_process.processId()), signalNumber) == 0;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(patience);
    }
    // Waits for an ordinary end: exit status 0, no crash.
    bool finishesNormally()
    {
        return m_process.waitForFinished(patience) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    const KaloHome& m_home;
    QProcess m_process;
    QString m_windowId;
};

} // namespace KaloProcessSupport
