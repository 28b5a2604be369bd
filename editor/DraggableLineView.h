// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineView.h"

#include <QPointF>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A line that the user drags sideways: it fades in while the pointer is over it (when it hides
// itself), shows the resize cursor, and reports entering, leaving and the steps of a drag.
// While disabled (QWidget::setEnabled) it takes no pointer events at all, so they reach the
// widget below.
class DraggableLineView : public LineView
{
    Q_OBJECT
public:
    explicit DraggableLineView(QWidget* parent = nullptr);

    bool autoHide() const { return m_autoHide; }
    // Hides or shows the line at once.
    void setAutoHide(bool autoHide);
    bool dragging() const { return m_dragging; }
    double resultSeparatorMouseDraggingXOffset() const
    {
        return m_resultSeparatorMouseDraggingXOffset;
    }
    // 0 (hidden) to 1 (shown).
    double alphaValue() const;

    std::function<void()> draggableLineEntered;
    std::function<void()> draggableLineExited;
    std::function<void()> draggableLineStartDragging;
    std::function<void()> draggableLineEndDragging;
    // Where the line's left edge would be, in the parent's coordinates.
    std::function<void(QPointF)> draggableLineDraggedToLocation;

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _updateTrackingAreas();
    void _animateAlpha(double alpha);
    void _pointerLeft();

    bool m_autoHide = false;
    bool m_dragging = false;
    bool m_inside = false;
    double m_resultSeparatorMouseDraggingXOffset = 0;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_animation;
};
