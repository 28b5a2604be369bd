// SPDX-License-Identifier: GPL-3.0-or-later
#include "DraggableLineView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>

// Turns pointer events on a line into callbacks and fades the line through an opacity effect. A
// press stores where the line was grabbed, moves report the left edge that follows from it, and
// the release ends the drag. The line does not move itself; it only passes the position on.
// Leaving during a drag is held back until the release, with m_inside recording that an exit is
// still to be reported. Callbacks may be left unset.
DraggableLineView::DraggableLineView(QWidget* parent)
    : LineView(parent), m_opacity(new QGraphicsOpacityEffect(this)),
      m_animation(new QPropertyAnimation(m_opacity, "opacity", this))
{
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_animation->setDuration(250);
    setMouseTracking(true);
    _updateTrackingAreas();
}

// During a fade this is the value being faded to, so a line halfway through fading out already
// reads 0.
double DraggableLineView::alphaValue() const
{
    return m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toDouble()
                                                               : m_opacity->opacity();
}

void DraggableLineView::setAutoHide(bool autoHide)
{
    m_autoHide = autoHide;
    // A fade still running would overwrite the opacity set next.
    m_animation->stop();
    m_opacity->setOpacity(autoHide ? 0.0 : 1.0);
}

void DraggableLineView::_animateAlpha(double alpha)
{
    // Starting from the present opacity lets a fade reverse midway without a jump: interrupted at
    // 0.4, it goes on from 0.4.
    m_animation->stop();
    m_animation->setStartValue(m_opacity->opacity());
    m_animation->setEndValue(alpha);
    m_animation->start();
}

void DraggableLineView::_updateTrackingAreas()
{
    // Disabled, the line is transparent to the pointer: clicks over it reach the view below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    if (isEnabled())
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

// Qt also sends EnabledChange when a parent is enabled or disabled, so the pointer handling
// follows that too.
void DraggableLineView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        _updateTrackingAreas();
    LineView::changeEvent(event);
}

void DraggableLineView::enterEvent(QEnterEvent* event)
{
    if (!isEnabled())
        return LineView::enterEvent(event);
    m_inside = true;
    if (m_autoHide)
        _animateAlpha(1.0);
    if (draggableLineEntered)
        draggableLineEntered();
    setCursor(Qt::SizeHorCursor);
}

void DraggableLineView::_pointerLeft()
{
    // A release outside the line reports the leaving itself; the pointer event that the
    // window system sends after it must not report it again.
    if (!m_inside)
        return;
    m_inside = false;
    if (m_autoHide)
        _animateAlpha(0.0);
    if (draggableLineExited)
        draggableLineExited();
}

void DraggableLineView::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return LineView::leaveEvent(event);
    // The pointer can run ahead of the line during a drag; m_inside then stays true and
    // mouseReleaseEvent settles the exit.
    if (!m_dragging)
        _pointerLeft();
}

void DraggableLineView::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return LineView::mousePressEvent(event);
    m_dragging = true;
    // The parent's coordinates stay put while the line moves under the pointer; local ones would
    // shift with it.
    const QPointF p = mapToParent(event->position());
    // Keeps the grabbed spot under the pointer: with the line at 300 and a press at 302, the
    // offset is 2, and moving to 350 reports 348.
    m_resultSeparatorMouseDraggingXOffset = p.x() - geometry().x();
    if (draggableLineStartDragging)
        draggableLineStartDragging();
}

void DraggableLineView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || !m_dragging)
        return LineView::mouseMoveEvent(event);
    const QPointF p = mapToParent(event->position());
    if (draggableLineDraggedToLocation)
        draggableLineDraggedToLocation(
            QPointF(p.x() - m_resultSeparatorMouseDraggingXOffset, geometry().y()));
}

void DraggableLineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || !m_dragging || event->button() != Qt::LeftButton)
        return LineView::mouseReleaseEvent(event);
    // Cleared before the callback, so dragging() already reads false inside it.
    m_dragging = false;
    if (draggableLineEndDragging)
        draggableLineEndDragging();
    // The geometry is read after the end callback, so it includes a move made there.
    const QPointF p = mapToParent(event->position());
    if (!geometry().contains(p.toPoint()))
        _pointerLeft();
}
