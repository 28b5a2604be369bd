// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlobalHotKey.h"

#include "PortalGlobalShortcut.h"
#include "WindowSystem.h"
#include "X11KeyGrab.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>

namespace
{

Q_LOGGING_CATEGORY(lcHotKey, "kalo.hotkey")

std::unique_ptr<GlobalKeyBinding> bindingForWindowSystem(const QString& identifier)
{
    switch (WindowSystem::current()) {
    case WindowSystem::Kind::X11:
        if (xcb_connection_t* connection = X11KeyGrab::applicationConnection())
            return std::make_unique<X11KeyGrab>(connection);
        break;
    case WindowSystem::Kind::Wayland:
        return std::make_unique<PortalGlobalShortcut>(QDBusConnection::sessionBus(), identifier);
    case WindowSystem::Kind::Other:
        break;
    }
    return nullptr;
}

} // namespace

GlobalHotKey::GlobalHotKey(const QString& identifier, QObject* parent)
    : GlobalHotKey(identifier, bindingForWindowSystem(identifier), parent)
{
}

GlobalHotKey::GlobalHotKey(const QString& identifier, std::unique_ptr<GlobalKeyBinding> binding,
                           QObject* parent)
    : QObject(parent), m_identifier(identifier), m_binding(std::move(binding))
{
    if (m_binding)
        connect(m_binding.get(), &GlobalKeyBinding::activated, this, &GlobalHotKey::activated);
}

GlobalHotKey::~GlobalHotKey() = default;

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

bool GlobalHotKey::registerKey(QKeyCombination key)
{
    unregisterKey();
    if (!m_binding) {
        qCInfo(lcHotKey, "The %s display server offers no global keys: %s does nothing",
               qUtf8Printable(QGuiApplication::platformName()),
               qUtf8Printable(settingFromKey(key)));
        return false;
    }
    if (!m_binding->registerKey(key))
        return false;
    m_key = key;
    return true;
}

void GlobalHotKey::unregisterKey()
{
    if (m_binding)
        m_binding->unregisterKey();
    m_key.reset();
}
