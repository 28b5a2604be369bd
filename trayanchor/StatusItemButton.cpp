// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusItemButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

StatusItemButton::StatusItemButton(const QIcon& image, QWidget* parent) : MomentaryButton(parent)
{
    if (!parent)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setImage(image);
    setGeometry(QRect(QPoint(0, 0), sizeHint()));
    // The press of the keyboard or of a screen reader; the mouse's acts on the press itself.
    connect(this, &QAbstractButton::clicked, this, &StatusItemButton::_leftClick);
}

void StatusItemButton::setImage(const QIcon& image)
{
    m_image = image;
    update();
}

QSize StatusItemButton::sizeHint() const
{
    return QSize(iconExtent, iconExtent);
}

QString StatusItemButton::defaultAccessibleName() const
{
    return windowTitle();
}

bool StatusItemButton::hasMenu() const
{
    return true;
}

void StatusItemButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize icon(iconExtent, iconExtent);
    const QPoint origin((width() - icon.width()) / 2, (height() - icon.height()) / 2);
    m_image.paint(&painter, QRect(origin, icon));
}

void StatusItemButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        _leftClick();
    else if (event->button() == Qt::RightButton)
        _rightClick();
}

void StatusItemButton::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right press has opened the menu already.
    if (event->reason() != QContextMenuEvent::Mouse)
        _rightClick();
    event->accept();
}

void StatusItemButton::_leftClick()
{
    if (m_delegate)
        m_delegate->statusItemButtonLeftClick(this);
}

void StatusItemButton::_rightClick()
{
    if (m_delegate)
        m_delegate->statusItemButtonRightClick(this);
}
