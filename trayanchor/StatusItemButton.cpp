// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusItemButton.h"

#include <QMouseEvent>
#include <QPainter>

StatusItemButton::StatusItemButton(const QIcon& image, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget
                             : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setImage(image);
    setGeometry(QRect(QPoint(0, 0), sizeHint()));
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
    if (!m_delegate)
        return;
    if (event->button() == Qt::LeftButton)
        m_delegate->statusItemButtonLeftClick(this);
    else if (event->button() == Qt::RightButton)
        m_delegate->statusItemButtonRightClick(this);
}
