// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineView.h"

#include <QPainter>
#include <QPen>

#include <cmath>

// Paints one straight line from a few stored properties; each setter stores its value and asks for
// a repaint, which Qt merges with others still waiting.
LineView::LineView(QWidget* parent) : QWidget(parent) {}

void LineView::setHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    update();
}

void LineView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LineView::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void LineView::setDashLength(double length)
{
    m_dashLength = length;
    update();
}

void LineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Flat caps end each dash exactly at its length; square ones would add half a line width at
    // both ends and eat into the gaps.
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap);
    if (m_dashLength > 0 && m_lineWidth > 0) {
        // A pen's dash pattern counts in line widths.
        pen.setDashPattern({m_dashLength / m_lineWidth, m_dashLength / m_lineWidth});
        pen.setDashOffset(0);
    }
    painter.setPen(pen);
    const QRectF bounds = rect();
    // Centred on a pixel's middle, a one-pixel line covers exactly one column or row.
    const double odd = qRound(m_lineWidth) % 2 == 1 ? 0.5 : 0.0;
    if (m_horizontal) {
        // For a height of 5 and a width of 1, y is floor(2.5) + 0.5 = 2.5, and the stroke fills
        // row 2.
        const double y = std::floor(bounds.y() + bounds.height() * 0.5) + odd;
        painter.drawLine(QPointF(0, y), QPointF(bounds.width(), y));
    } else {
        const double x = std::floor(bounds.x() + bounds.width() * 0.5) + odd;
        painter.drawLine(QPointF(x, 0), QPointF(x, bounds.height()));
    }
}
