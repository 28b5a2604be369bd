// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MomentaryButton.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>

#include <functional>

class ImageMomentaryButton;
class QMouseEvent;

// Told of what happens to a button; buttonDragged is optional.
class ImageMomentaryButtonDelegate
{
public:
    virtual ~ImageMomentaryButtonDelegate() = default;
    virtual void buttonClicked(ImageMomentaryButton* button) = 0;
    virtual void buttonDragged(ImageMomentaryButton* /*button*/, QMouseEvent* /*event*/) {}
};

// A flat button drawn entirely from images, one per state, that acts when the mouse is
// released over it. No press on it reaches the window below, so it can sit in a title bar
// that moves the window when dragged.
class ImageMomentaryButton : public MomentaryButton
{
    Q_OBJECT
public:
    using ImageState = State;
    static constexpr ImageState Idle = Normal;
    using Action = std::function<void(ImageMomentaryButton*)>;

    explicit ImageMomentaryButton(QWidget* parent = nullptr);
    ImageMomentaryButton(const QRect& frame, QWidget* parent);

    // A name that tells the button from its siblings; the object's name.
    QString myIdentifier() const { return objectName(); }
    void setMyIdentifier(const QString& identifier) { setObjectName(identifier); }

    bool scaleImage() const { return m_scaleImage; }
    void setScaleImage(bool scale);

    // Images carry their pixel ratio; only the default one is needed, the others fall back to it.
    const QImage& defaultImage() const { return m_defaultImage; }
    void setDefaultImage(const QImage& image);
    const QImage& overDefaultImage() const { return m_overDefaultImage; }
    void setOverDefaultImage(const QImage& image);
    const QImage& clickedImage() const { return m_clickedImage; }
    void setClickedImage(const QImage& image);
    const QImage& disabledImage() const { return m_disabledImage; }
    void setDisabledImage(const QImage& image);

    // The state whose image is drawn: state(), apart from the idle image after a click.
    ImageState imageState() const { return m_imageState; }
    const QImage& drawnImage() const { return m_drawnImage; }

    // A click calls the action with the button; with a target set, only while the target lives.
    QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    void setAction(Action action) { m_action = std::move(action); }
    ImageMomentaryButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImageMomentaryButtonDelegate* delegate) { m_delegate = delegate; }

    // A size kept for the owner; the button itself does not use it. Not size(), which would
    // hide the view's own.
    const QSizeF& storedSize() const { return m_size; }
    void setStoredSize(const QSizeF& size) { m_size = size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void pointerStateChanged() override;
    void mouseDragged(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _updateImageState(ImageState shown);
    void _clicked();

    bool m_scaleImage = true;
    QImage m_defaultImage;
    QImage m_overDefaultImage;
    QImage m_clickedImage;
    QImage m_disabledImage;
    ImageState m_imageState = Idle;
    QImage m_drawnImage;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
    ImageMomentaryButtonDelegate* m_delegate = nullptr;
    QSizeF m_size;
};
