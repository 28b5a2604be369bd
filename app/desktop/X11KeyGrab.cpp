// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11KeyGrab.h"

#include "GlobalHotKey.h"
#include "KeySymbols.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace
{

Q_LOGGING_CATEGORY(lcHotKey, "kalo.hotkey")

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template<typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

constexpr KeySymbols::Keysym numLockKeysym = 0xff7f;

// The keysym that the keyboard map lists for the key: a letter by its small form, the first
// in the map.
std::optional<KeySymbols::Keysym> mappedKeysymForKey(Qt::Key key)
{
    std::optional<KeySymbols::Keysym> keysym = KeySymbols::keysymForKey(key);
    if (keysym && *keysym <= 0xff)
        keysym = QChar(char16_t(*keysym)).toLower().unicode();
    return keysym;
}

std::uint16_t modifiersForKey(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Every keycode whose map lists the keysym, in any shift level.
std::vector<std::uint8_t> keycodesForKeysym(xcb_connection_t* connection, KeySymbols::Keysym keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, std::uint8_t(count)), nullptr));
    std::vector<std::uint8_t> keycodes;
    if (!mapping)
        return keycodes;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count; ++i)
        for (int level = 0; level < perKeycode; ++level)
            if (keysyms[i * perKeycode + level] == keysym) {
                keycodes.push_back(std::uint8_t(first + i));
                break;
            }
    return keycodes;
}

} // namespace

xcb_connection_t* X11KeyGrab::applicationConnection()
{
    // Other platforms may answer for the X11 interface without an X connection of their own.
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    return x11 ? x11->connection() : nullptr;
}

X11KeyGrab::X11KeyGrab(xcb_connection_t* connection, QObject* parent)
    : GlobalKeyBinding(parent), m_connection(connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen ? screen->root : 0;
}

X11KeyGrab::~X11KeyGrab()
{
    unregisterKey();
    if (m_filterInstalled)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::uint16_t X11KeyGrab::_numLockMask() const
{
    const std::vector<std::uint8_t> numLock = keycodesForKeysym(m_connection, numLockKeysym);
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (mapping && !numLock.empty()) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                for (std::uint8_t keycode : numLock)
                    if (keycodes[modifier * perModifier + i] == keycode)
                        return std::uint16_t(1u << modifier);
    }
    // Where every common keyboard map puts it.
    return XCB_MOD_MASK_2;
}

std::vector<X11KeyGrab::Grab> X11KeyGrab::_grabsFor(QKeyCombination key) const
{
    std::vector<Grab> grabs;
    const std::optional<KeySymbols::Keysym> keysym = mappedKeysymForKey(key.key());
    if (!keysym)
        return grabs;
    const std::uint16_t modifiers = modifiersForKey(key);
    const std::uint16_t numLock = _numLockMask();
    for (std::uint8_t keycode : keycodesForKeysym(m_connection, *keysym))
        for (std::uint16_t locks : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), numLock,
                                    std::uint16_t(XCB_MOD_MASK_LOCK | numLock)})
            grabs.push_back({keycode, std::uint16_t(modifiers | locks)});
    return grabs;
}

bool X11KeyGrab::registerKey(QKeyCombination key)
{
    unregisterKey();
    if (!m_root)
        return false;
    const std::vector<Grab> grabs = _grabsFor(key);
    if (grabs.empty()) {
        qCWarning(lcHotKey, "The key of %s is not on this keyboard",
                  qUtf8Printable(GlobalHotKey::settingFromKey(key)));
        return false;
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const Grab& grab : grabs)
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, grab.modifiers,
                                               grab.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (XcbReply<xcb_generic_error_t> error{xcb_request_check(m_connection, cookies[i])})
            refused = true;
        else
            m_held.push_back(grabs[i]);
    }
    if (refused) {
        qCWarning(lcHotKey, "Another program holds %s; the hot key is not registered",
                  qUtf8Printable(GlobalHotKey::settingFromKey(key)));
        unregisterKey();
        return false;
    }
    m_ignoredModifiers = std::uint16_t(XCB_MOD_MASK_LOCK | _numLockMask());
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
}

void X11KeyGrab::unregisterKey()
{
    if (m_connection && !m_held.empty()) {
        for (const Grab& grab : m_held)
            xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers);
        xcb_flush(m_connection);
    }
    m_held.clear();
}

bool X11KeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_held.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != m_root)
        return false;
    const std::uint16_t state = press->state & ~m_ignoredModifiers & 0xff;
    for (const Grab& grab : m_held)
        if (grab.keycode == press->detail && (grab.modifiers & ~m_ignoredModifiers) == state) {
            // Queued behind the key's own event, so that Qt has taken the key's time as the
            // user's last action and the window manager lets the window come forward.
            QMetaObject::invokeMethod(
                this, [this] { emit activated({}); }, Qt::QueuedConnection);
            break;
        }
    // Qt goes on to note the key's time; no window of ours takes the key itself.
    return false;
}
