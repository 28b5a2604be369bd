// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageMomentaryButton.h"

#include <QMouseEvent>
#include <QPainter>

ImageMomentaryButton::ImageMomentaryButton(QWidget* parent) : MomentaryButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &ImageMomentaryButton::_clicked);
}

ImageMomentaryButton::ImageMomentaryButton(const QRect& frame, QWidget* parent)
    : ImageMomentaryButton(parent)
{
    setGeometry(frame);
}

void ImageMomentaryButton::setScaleImage(bool scale)
{
    m_scaleImage = scale;
    update();
}

void ImageMomentaryButton::setDefaultImage(const QImage& image)
{
    m_defaultImage = image;
    _updateImageState(state());
}

void ImageMomentaryButton::setOverDefaultImage(const QImage& image)
{
    m_overDefaultImage = image;
    _updateImageState(state());
}

void ImageMomentaryButton::setClickedImage(const QImage& image)
{
    m_clickedImage = image;
    _updateImageState(state());
}

void ImageMomentaryButton::setDisabledImage(const QImage& image)
{
    m_disabledImage = image;
    _updateImageState(state());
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

void ImageMomentaryButton::pointerStateChanged()
{
    _updateImageState(state());
}

void ImageMomentaryButton::_updateImageState(ImageState shown)
{
    m_imageState = shown;
    const QImage* image = &m_defaultImage;
    switch (shown) {
    case Disabled:
        image = &m_disabledImage;
        break;
    case Over:
        image = &m_overDefaultImage;
        break;
    case Pressed:
        image = &m_clickedImage;
        break;
    case Normal:
        break;
    }
    m_drawnImage = image->isNull() ? m_defaultImage : *image;
    update();
}

void ImageMomentaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFocusHighlight(painter);
    if (m_drawnImage.isNull())
        return;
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

void ImageMomentaryButton::mouseDragged(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->buttonDragged(this, event);
}

// Every press and release is taken here, whatever the mouse button, so the title bar below
// never starts moving the window.
void ImageMomentaryButton::mousePressEvent(QMouseEvent* event)
{
    MomentaryButton::mousePressEvent(event);
    event->accept();
}

void ImageMomentaryButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The event outlives a button that its click deletes.
    MomentaryButton::mouseReleaseEvent(event);
    event->accept();
}

void ImageMomentaryButton::_clicked()
{
    // The calls may delete this button; only what they leave alive is touched after.
    QPointer<ImageMomentaryButton> alive(this);
    if (m_delegate)
        m_delegate->buttonClicked(this);
    if (alive && m_action && (!m_hasTarget || m_target))
        m_action(this);
    // The idle image shows after a click, yet the pointer still counts as inside for the next.
    if (alive)
        _updateImageState(Idle);
}
