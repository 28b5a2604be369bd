// SPDX-License-Identifier: GPL-3.0-or-later
#include "TintImageWithColor.h"

#include <QPainter>

QImage tintImageWithColor(const QImage& image, const QColor& color)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tinted.isNull())
        return tinted;
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // In device pixels, whatever the image's pixel ratio.
    painter.resetTransform();
    painter.fillRect(QRectF(QPointF(0, 0), tinted.deviceIndependentSize()), color);
    return tinted;
}
