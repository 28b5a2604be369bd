// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFrame.h"

#include <QStringList>

#include <algorithm>

namespace WindowFrame
{

QString stringFromFrame(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

std::optional<QRect> frameFromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QRect frameOnScreens(const QRect& frame, const QList<QRect>& screens, const QSize& minimum)
{
    if (screens.isEmpty())
        return frame;
    // Kept where every part of it shows, also across two screens side by side; the screens'
    // areas do not overlap, so their overlaps with the frame add up to its own area then.
    const auto areaOf = [](const QRect& rect) {
        return rect.isEmpty() ? qint64(0) : qint64(rect.width()) * rect.height();
    };
    qint64 shown = 0;
    for (const QRect& screen : screens)
        shown += areaOf(screen.intersected(frame));
    if (shown == areaOf(frame))
        return frame;
    // Else into the area of the screen it overlaps most, or the nearest: a frame saved at
    // another scale factor or resolution, or on a monitor unplugged since.
    const QRect* best = &screens.first();
    qint64 bestArea = 0;
    qint64 nearest = -1;
    for (const QRect& screen : screens) {
        const qint64 area = areaOf(screen.intersected(frame));
        const QPoint d = screen.center() - frame.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (area > bestArea ||
            (bestArea == 0 && area == 0 && (nearest < 0 || distance < nearest))) {
            best = &screen;
            bestArea = std::max(bestArea, area);
            nearest = distance;
        }
    }
    const QRect& screen = *best;
    const int width = std::max(minimum.width(), std::min(frame.width(), screen.width()));
    const int height = std::max(minimum.height(), std::min(frame.height(), screen.height()));
    const int x =
        std::clamp(frame.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width));
    const int y =
        std::clamp(frame.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
    return QRect(x, y, width, height);
}

} // namespace WindowFrame
