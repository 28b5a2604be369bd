// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"

#include <QtGlobal>

namespace PanelPlacement
{

Placement place(const std::optional<QRect>& icon, const QRect& screen, const QRect& available,
                const QSize& content)
{
    Placement placement;
    const double freeRight = available.x() + available.width();
    const double freeBottom = available.y() + available.height();

    // Without a known icon, the corner where trays mostly sit.
    double x = freeRight;
    double y = available.y();
    if (icon) {
        x = icon->x() + icon->width() * 0.5;
        const double iconMiddle = icon->y() + icon->height() * 0.5;
        placement.above = iconMiddle > screen.y() + screen.height() * 0.5;
        // Just off the panel that holds the icon, or off the icon where it lies in the free
        // area (our own button).
        y = placement.above ? qMin(freeBottom, double(icon->y()))
                            : qMax(double(available.y()), double(icon->y() + icon->height()));
    }

    const double room = screen.x() + screen.width() - x;
    placement.extendsLeft = content.width() * 0.5 + rightEdgeRoom > room;

    const int width = content.width();
    const int height = content.height() + arrowHeight;
    double left = placement.extendsLeft ? x - width + arrowInset : x - width * 0.5;
    // Kept on the screen, the arrow still pointing at the icon as far as the corners allow.
    left = qBound(double(available.x()), left, qMax(double(available.x()), freeRight - width));
    const int frameX = qRound(left);
    const int top = placement.above ? qRound(y) - distance - height : qRound(y) + distance;
    placement.frame = QRect(frameX, top, width, height);

    const int tipX = qBound(arrowInset, qRound(x) - frameX, width - arrowInset);
    if (placement.above) {
        placement.body = QRect(0, 0, width, content.height());
        placement.arrowTip = QPoint(tipX, height);
    } else {
        placement.body = QRect(0, arrowHeight, width, content.height());
        placement.arrowTip = QPoint(tipX, 0);
    }
    return placement;
}

} // namespace PanelPlacement
