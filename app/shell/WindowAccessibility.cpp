// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace
{

// Qt asks for a widget's most derived class first: dialogs, menus and tool tips have their
// own interfaces before a plain widget's turn comes, so only plain windows get here.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Tool && type != Qt::Dialog)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

namespace WindowAccessibility
{

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace WindowAccessibility
