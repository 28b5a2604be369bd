// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageMomentaryButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

ImageMomentaryButton::ImageMomentaryButton(QWidget* parent) : IdentifiedView(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

ImageMomentaryButton::ImageMomentaryButton(const QRect& frame, QWidget* parent)
    : ImageMomentaryButton(parent)
{
    setGeometry(frame);
}

void ImageMomentaryButton::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    _updateImageState();
}

void ImageMomentaryButton::setScaleImage(bool scale)
{
    m_scaleImage = scale;
    update();
}

void ImageMomentaryButton::setDefaultImage(const QImage& image)
{
    m_defaultImage = image;
    _updateImageState();
}

void ImageMomentaryButton::setOverDefaultImage(const QImage& image)
{
    m_overDefaultImage = image;
    _updateImageState();
}

void ImageMomentaryButton::setClickedImage(const QImage& image)
{
    m_clickedImage = image;
    _updateImageState();
}

void ImageMomentaryButton::setDisabledImage(const QImage& image)
{
    m_disabledImage = image;
    _updateImageState();
}

void ImageMomentaryButton::setTarget(QObject* target)
{
    m_target = target;
    m_hasTarget = target != nullptr;
}

QSize ImageMomentaryButton::sizeHint() const
{
    return m_defaultImage.isNull() ? QSize() : m_defaultImage.deviceIndependentSize().toSize();
}

void ImageMomentaryButton::_updateImageState()
{
    if (!m_enabled)
        m_imageState = Disabled;
    else if (m_mouseEntered)
        m_imageState = m_mouseDown ? Pressed : Over;
    else
        m_imageState = Idle;

    const QImage* image = &m_defaultImage;
    switch (m_imageState) {
    case Disabled:
        image = &m_disabledImage;
        break;
    case Over:
        image = &m_overDefaultImage;
        break;
    case Pressed:
        image = &m_clickedImage;
        break;
    case Idle:
        break;
    }
    m_drawnImage = image->isNull() ? m_defaultImage : *image;
    update();
}

void ImageMomentaryButton::_setMouseEntered(bool entered)
{
    if (m_mouseEntered == entered)
        return;
    m_mouseEntered = entered;
    _updateImageState();
}

void ImageMomentaryButton::paintEvent(QPaintEvent*)
{
    if (m_drawnImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF bounds = rect();
    if (m_scaleImage) {
        painter.drawImage(bounds, m_drawnImage);
        return;
    }
    const QSizeF natural = m_drawnImage.deviceIndependentSize();
    const QPointF origin((bounds.width() - natural.width()) * 0.5,
                         (bounds.height() - natural.height()) * 0.5);
    painter.drawImage(QRectF(origin, natural), m_drawnImage);
}

void ImageMomentaryButton::enterEvent(QEnterEvent*)
{
    _setMouseEntered(true);
}

void ImageMomentaryButton::leaveEvent(QEvent*)
{
    _setMouseEntered(false);
}

void ImageMomentaryButton::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the title bar below never starts moving the window.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseDown = true;
    m_mouseEntered = rect().contains(event->position().toPoint());
    _updateImageState();
}

void ImageMomentaryButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_mouseDown)
        return;
    // While the button is held the pointer belongs to this view, which gets no enter or
    // leave: it tells inside from outside itself.
    _setMouseEntered(rect().contains(event->position().toPoint()));
    if (m_delegate)
        m_delegate->buttonDragged(this, event);
}

void ImageMomentaryButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_mouseDown)
        return;
    m_mouseDown = false;
    const bool inside = rect().contains(event->position().toPoint());
    m_mouseEntered = inside;
    if (m_enabled && inside) {
        // The calls may delete this button; only what they leave alive is touched after.
        QPointer<ImageMomentaryButton> alive(this);
        if (m_delegate)
            m_delegate->buttonClicked(this);
        if (alive && m_action && (!m_hasTarget || m_target))
            m_action(this);
        if (!alive)
            return;
    }
    // The idle image shows after a click, yet the pointer still counts as inside for the next.
    m_mouseEntered = false;
    _updateImageState();
    m_mouseEntered = inside;
}

void ImageMomentaryButton::changeEvent(QEvent* event)
{
    IdentifiedView::changeEvent(event);
    // The application went inactive: no enter or leave arrives until it is back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_mouseDown)
        _setMouseEntered(false);
}
