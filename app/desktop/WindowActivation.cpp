// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowActivation.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

Q_LOGGING_CATEGORY(lcActivation, "kalo.activation")

const char* const waylandTokenVariable = "XDG_ACTIVATION_TOKEN";

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A startup-notification message: a text cut into pieces of 20 bytes, its end marked by a zero
// byte, sent to the root window from a window of its own that tells one message from another.
void broadcastStartupMessage(xcb_connection_t* connection, xcb_window_t root,
                             const QByteArray& message)
{
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray text = message + '\0';
    for (qsizetype sent = 0; sent < text.size(); sent += 20) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + sent,
                    std::size_t(qMin<qsizetype>(20, text.size() - sent)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
}

// The value of a startup-notification key: a space, quote or backslash escaped by a backslash.
QByteArray startupMessageValue(const QString& value)
{
    QByteArray escaped;
    for (const char c : value.toUtf8()) {
        if (c == ' ' || c == '"' || c == '\\')
            escaped.append('\\');
        escaped.append(c);
    }
    return escaped;
}

void bringForwardOnX11(QWidget* window, const QString& startupId)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const xcb_screen_t* screen =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen || !window->windowHandle())
        return;
    const auto xWindow = xcb_window_t(window->winId());
    const QByteArray id = startupId.toUtf8();

    // The window manager matches the window to the launch by this.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xWindow, internAtom(connection, "_NET_STARTUP_ID"),
        internAtom(connection, "UTF8_STRING"), 8, std::uint32_t(id.size()), id.constData());

    // Qt asks with the time of the last event Kalo saw, long ago when the user is in another
    // program; the launch's own time is when the user asked for Kalo.
    if (const std::optional<std::uint32_t> time =
            WindowActivation::timestampFromStartupId(startupId)) {
        QWindow* focused = QGuiApplication::focusWindow();
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xWindow;
        event.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // from an application
        event.data.data32[1] = *time;
        event.data.data32[2] =
            focused ? xcb_window_t(focused->winId()) : xcb_window_t(XCB_WINDOW_NONE);
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }

    // The launch showed no window of its own, so its busy cursor would wait for a time-out.
    broadcastStartupMessage(connection, screen->root,
                            "remove: ID=" + startupMessageValue(startupId));
    xcb_flush(connection);
}

} // namespace

namespace WindowActivation
{

void bringForward(const ActivationToken& token, const std::function<QWidget*()>& show,
                  WindowSystem::Kind windowSystem)
{
    if (windowSystem == WindowSystem::Kind::Wayland && !token.xdgActivationToken().isEmpty()) {
        qCDebug(lcActivation, "Coming forward with the desktop's activation token");
        qputenv(waylandTokenVariable, token.xdgActivationToken().toLatin1());
        show();
        // Qt takes it out once it has used it; a compositor without activation leaves it,
        // and a token is good for one window only, never for the programs Kalo starts.
        qunsetenv(waylandTokenVariable);
        return;
    }
    QWidget* shown = show();
    if (windowSystem == WindowSystem::Kind::X11 && shown && !token.desktopStartupId().isEmpty()) {
        qCDebug(lcActivation, "Coming forward with the desktop's startup id");
        bringForwardOnX11(shown, token.desktopStartupId());
    }
}

std::optional<std::uint32_t> timestampFromStartupId(const QString& startupId)
{
    const qsizetype mark = startupId.lastIndexOf(QLatin1String("_TIME"));
    if (mark < 0)
        return std::nullopt;
    const QString digits = startupId.mid(mark + 5);
    bool ok = false;
    const uint time = digits.toUInt(&ok);
    // Only digits: toUInt would take a sign or blanks too.
    const bool onlyDigits =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!ok || !onlyDigits || time == 0)
        return std::nullopt;
    return std::uint32_t(time);
}

} // namespace WindowActivation
