// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContrastStyle.h"

#include "KaloPalette.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace
{

// The text colour at this opacity stands at a contrast of about 3.5:1 to Kalo's dark window.
constexpr double outlineOpacity = 0.55;

} // namespace

ContrastStyle::ContrastStyle(const QString& key) : QProxyStyle(key) {}

void ContrastStyle::install()
{
    if (qobject_cast<ContrastStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new ContrastStyle(QApplication::style()->name()));
}

void ContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) ||
        !KaloPalette::isDark(option->palette))
        return;
    QColor outline = option->palette.color(QPalette::WindowText);
    outline.setAlphaF(outlineOpacity);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(box);
    else
        painter->drawRect(box);
    painter->restore();
}
