// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlobalHotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace
{

Q_LOGGING_CATEGORY(lcHotKey, "kalo.hotkey")

using xcb_keysym = std::uint32_t;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template<typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

constexpr xcb_keysym numLockKeysym = 0xff7f;

// Keys outside Latin-1 that a shortcut is likely to use, with their X keysyms.
constexpr std::array<std::pair<int, xcb_keysym>, 27> specialKeys{{
    {Qt::Key_Escape, 0xff1b},    {Qt::Key_Tab, 0xff09},     {Qt::Key_Backtab, 0xfe20},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},  {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},    {Qt::Key_Delete, 0xffff},  {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},     {Qt::Key_Home, 0xff50},    {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},      {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55},  {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},      {Qt::Key_Help, 0xff6a},    {Qt::Key_ScrollLock, 0xff14},
    {Qt::Key_Space, 0x20},       {Qt::Key_Clear, 0xff0b},   {Qt::Key_SysReq, 0xff15},
    {Qt::Key_Select, 0xff60},    {Qt::Key_Execute, 0xff62}, {Qt::Key_Cancel, 0xff69},
}};

std::optional<xcb_keysym> keysymForKey(Qt::Key key)
{
    const int code = int(key);
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return xcb_keysym(0xffbe + (code - Qt::Key_F1));
    for (const auto& [qtKey, keysym] : specialKeys)
        if (qtKey == code)
            return keysym;
    // Latin-1 keysyms are the characters themselves; a letter's key is named by its small
    // form, which is what the keyboard map lists first.
    if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))
        return xcb_keysym(QChar(char16_t(code)).toLower().unicode());
    return std::nullopt;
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
std::vector<std::uint8_t> keycodesForKeysym(xcb_connection_t* connection, xcb_keysym keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, std::uint8_t(count)), nullptr));
    std::vector<std::uint8_t> keycodes;
    if (!mapping)
        return keycodes;
    const xcb_keysym* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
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

GlobalHotKey::GlobalHotKey(const QString& identifier, QObject* parent)
    : QObject(parent), m_identifier(identifier)
{
    // Other platforms may answer for the X11 interface without an X connection of their own.
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (x11 && x11->connection()) {
        m_connection = x11->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen ? screen->root : 0;
    }
}

GlobalHotKey::~GlobalHotKey()
{
    unregisterKey();
    if (m_filterInstalled)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QKeyCombination> GlobalHotKey::keyFromSetting(const QVariant& value)
{
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QKeySequence sequence =
        QKeySequence::fromString(value.toString(), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

QString GlobalHotKey::settingFromKey(QKeyCombination key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

std::uint16_t GlobalHotKey::_numLockMask() const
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

std::vector<GlobalHotKey::Grab> GlobalHotKey::_grabsFor(QKeyCombination key) const
{
    std::vector<Grab> grabs;
    const std::optional<xcb_keysym> keysym = keysymForKey(key.key());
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

bool GlobalHotKey::registerKey(QKeyCombination key)
{
    unregisterKey();
    if (!m_connection || !m_root) {
        qCInfo(lcHotKey, "The %s display server offers no global keys: %s does nothing",
               qUtf8Printable(QGuiApplication::platformName()),
               qUtf8Printable(settingFromKey(key)));
        return false;
    }
    const std::vector<Grab> grabs = _grabsFor(key);
    if (grabs.empty()) {
        qCWarning(lcHotKey, "The key of %s is not on this keyboard",
                  qUtf8Printable(settingFromKey(key)));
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
                  qUtf8Printable(settingFromKey(key)));
        unregisterKey();
        return false;
    }
    m_key = key;
    m_ignoredModifiers = std::uint16_t(XCB_MOD_MASK_LOCK | _numLockMask());
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return true;
}

void GlobalHotKey::unregisterKey()
{
    if (m_connection && !m_held.empty()) {
        for (const Grab& grab : m_held)
            xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers);
        xcb_flush(m_connection);
    }
    m_held.clear();
    m_key.reset();
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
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
            QMetaObject::invokeMethod(this, &GlobalHotKey::activated, Qt::QueuedConnection);
            break;
        }
    // Qt goes on to note the key's time; no window of ours takes the key itself.
    return false;
}
