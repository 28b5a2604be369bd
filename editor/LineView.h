// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// Strokes one straight line through the middle of its bounds, solid or dashed.
class LineView : public QWidget
{
    Q_OBJECT
public:
    explicit LineView(QWidget* parent = nullptr);

    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    // 0 for a solid line; otherwise dashes and gaps of this length.
    double dashLength() const { return m_dashLength; }
    void setDashLength(double length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_horizontal = true;
    QColor m_color = Qt::black;
    double m_lineWidth = 1.0;
    double m_dashLength = 0;
};
