// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardMenus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace
{

// Just below the text cursor, inside the widget.
QPoint contextMenuPoint(QWidget* widget)
{
    QPoint at = widget->rect().center();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        at = text->viewport()->mapTo(text, text->cursorRect().bottomLeft());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        at = plain->viewport()->mapTo(plain, plain->cursorRect().bottomLeft());
    return QPoint(std::clamp(at.x(), 0, std::max(0, widget->width() - 1)),
                  std::clamp(at.y(), 0, std::max(0, widget->height() - 1)));
}

} // namespace

KeyboardMenus::KeyboardMenus(MainMenuOpener opener, QObject* parent)
    : QObject(parent), m_opener(std::move(opener)), m_mainMenu(new QAction(tr("Menu"), this)),
      m_contextMenu(new QAction(tr("Context Menu"), this))
{
    m_mainMenu->setShortcut(QKeySequence(Qt::Key_F10));
    m_contextMenu->setShortcut(QKeySequence(Qt::ShiftModifier | Qt::Key_F10));
    for (QAction* action : actions())
        action->setShortcutContext(Qt::WindowShortcut);
    connect(m_mainMenu, &QAction::triggered, this, [this] {
        if (m_opener)
            m_opener(QApplication::activeWindow());
    });
    connect(m_contextMenu, &QAction::triggered, this,
            [] { showContextMenu(QApplication::focusWidget()); });
}

void KeyboardMenus::showContextMenu(QWidget* widget)
{
    if (!widget)
        return;
    const QPoint at = contextMenuPoint(widget);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}
