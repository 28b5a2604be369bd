// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopButtonLayout.h"

#include <QMetaType>

namespace
{

std::optional<WindowButtonLayout::Button> buttonNamed(const QString& name)
{
    if (name == QLatin1String("close"))
        return WindowButtonLayout::Close;
    if (name == QLatin1String("minimize"))
        return WindowButtonLayout::Minimise;
    if (name == QLatin1String("maximize"))
        return WindowButtonLayout::Zoom;
    return std::nullopt;
}

} // namespace

std::optional<WindowButtonLayout> WindowButtonLayout::fromString(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString sides[] = {colon < 0 ? text : text.left(colon),
                             colon < 0 ? QString() : text.mid(colon + 1)};
    WindowButtonLayout layout;
    layout.left.clear();
    QList<Button> seen;
    for (int side = 0; side < 2; ++side) {
        QList<Button>& buttons = side == 0 ? layout.left : layout.right;
        for (const QString& name : sides[side].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const std::optional<Button> button = buttonNamed(name.trimmed());
            if (button && !seen.contains(*button)) {
                buttons.append(*button);
                seen.append(*button);
            }
        }
    }
    return layout;
}

DesktopButtonLayout::DesktopButtonLayout(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_setting(bus, QStringLiteral("org.gnome.desktop.wm.preferences"),
                                 QStringLiteral("button-layout"))
{
    connect(&m_setting, &PortalSetting::changed, this, &DesktopButtonLayout::changed);
}

WindowButtonLayout DesktopButtonLayout::layout() const
{
    const std::optional<QVariant>& value = m_setting.value();
    if (!value || value->metaType() != QMetaType::fromType<QString>())
        return WindowButtonLayout();
    return WindowButtonLayout::fromString(value->toString()).value_or(WindowButtonLayout());
}
