// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextMomentaryButton.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TextMomentaryButton::TextMomentaryButton(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    m_staticText.setTextFormat(Qt::PlainText);
    _textOrFontChanged();
}

void TextMomentaryButton::_textOrFontChanged()
{
    const QFontMetricsF metrics(m_font);
    const double width = m_text.isEmpty() ? 0.0 : metrics.horizontalAdvance(m_text);
    m_contentSize = QSizeF(width, metrics.ascent() + metrics.descent());
    m_staticText.setText(m_text);
    m_staticText.prepare(QTransform(), m_font);
}

void TextMomentaryButton::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    _textOrFontChanged();
    setFrame(QRectF(m_frame.topLeft(), intrinsicContentSize()));
    update();
}

void TextMomentaryButton::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    _textOrFontChanged();
    setFrame(QRectF(m_frame.topLeft(), intrinsicContentSize()));
    update();
}

void TextMomentaryButton::setDefaultColor(const QColor& color)
{
    m_defaultColor = color;
    update();
}

void TextMomentaryButton::setOverColor(const QColor& color)
{
    m_overColor = color;
    update();
}

void TextMomentaryButton::setClickedColor(const QColor& color)
{
    m_clickedColor = color;
    update();
}

void TextMomentaryButton::setBackgroundColor(const std::optional<QColor>& color)
{
    m_backgroundColor = color;
    update();
}

QSizeF TextMomentaryButton::intrinsicContentSize() const
{
    return m_contentSize;
}

double TextMomentaryButton::baselineOffsetFromBottom() const
{
    return -QFontMetricsF(m_font).descent();
}

void TextMomentaryButton::setFrame(const QRectF& frame)
{
    m_frame = frame;
    if (frame.width() <= 0) {
        // Nothing to show and nothing to click.
        setGeometry(QRect(int(std::floor(frame.x())), int(std::floor(frame.y())), 0, 0));
        return;
    }
    const QRect pixels = frame.toAlignedRect();
    m_textOrigin = frame.topLeft() - QPointF(pixels.topLeft());
    if (pixels != geometry())
        setGeometry(pixels);
    update();
}

QSize TextMomentaryButton::sizeHint() const
{
    return intrinsicContentSize().toSize();
}

QColor TextMomentaryButton::_currentColor() const
{
    switch (m_state) {
    case Pressed:
        return m_clickedColor;
    case Over:
        return m_overColor;
    default:
        return m_defaultColor;
    }
}

void TextMomentaryButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_backgroundColor)
        painter.fillRect(event->rect(), *m_backgroundColor);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(_currentColor());
    painter.drawStaticText(m_textOrigin, m_staticText);
}

void TextMomentaryButton::_updateState()
{
    const int state = m_mouseDown ? Pressed : (m_mouseEntered ? Over : Normal);
    if (state != m_state) {
        m_state = state;
        update();
    }
}

void TextMomentaryButton::enterEvent(QEnterEvent* event)
{
    m_mouseEntered = true;
    _updateState();
    QWidget::enterEvent(event);
}

void TextMomentaryButton::leaveEvent(QEvent* event)
{
    m_mouseEntered = false;
    _updateState();
    QWidget::leaveEvent(event);
}

void TextMomentaryButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_mouseDown = true;
    m_mouseEntered = rect().contains(event->position().toPoint());
    _updateState();
}

void TextMomentaryButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseDown) {
        // The press grabs the pointer: whether it is inside is known from its position.
        m_mouseEntered = rect().contains(event->position().toPoint());
        if (m_delegate)
            m_delegate->buttonDragged(this, event);
    }
}

void TextMomentaryButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseDown) {
        event->ignore();
        return;
    }
    m_mouseDown = false;
    m_mouseEntered = rect().contains(event->position().toPoint());
    _updateState();
    if (m_mouseEntered && m_action)
        m_action(this);
}
