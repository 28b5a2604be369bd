// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextMomentaryButton.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TextMomentaryButton::TextMomentaryButton(QWidget* parent) : MomentaryButton(parent)
{
    setPressedWhileOutside(true);
    setFocusPolicy(Qt::NoFocus);
    // Moves over a result are its own, never the text's below.
    setMouseTracking(true);
    m_staticText.setTextFormat(Qt::PlainText);
    m_staticSuffix.setTextFormat(Qt::PlainText);
    _textOrFontChanged();
    connect(this, &QAbstractButton::clicked, this, &TextMomentaryButton::_sendAction);
}

void TextMomentaryButton::_textOrFontChanged()
{
    const QFontMetricsF metrics(m_font);
    m_textWidth = m_text.isEmpty() ? 0.0 : metrics.horizontalAdvance(m_text);
    double width = m_textWidth;
    if (!m_suffix.isEmpty())
        width += m_suffixGap + metrics.horizontalAdvance(m_suffix);
    m_contentSize = QSizeF(width, metrics.ascent() + metrics.descent());
    m_staticText.setText(m_text);
    m_staticText.prepare(QTransform(), m_font);
    m_staticSuffix.setText(m_suffix);
    m_staticSuffix.prepare(QTransform(), m_font);
}

void TextMomentaryButton::setSuffix(const QString& suffix, double gap)
{
    if (suffix == m_suffix && gap == m_suffixGap)
        return;
    m_suffix = suffix;
    m_suffixGap = gap;
    _textOrFontChanged();
    setFrame(QRectF(m_frame.topLeft(), intrinsicContentSize()));
}

void TextMomentaryButton::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    _textOrFontChanged();
    setFrame(QRectF(m_frame.topLeft(), intrinsicContentSize()));
    // Nothing to show is nothing to reach.
    setFocusPolicy(m_text.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    if (m_text.isEmpty() && hasFocus())
        returnFocus();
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

QString TextMomentaryButton::defaultAccessibleName() const
{
    return m_suffix.isEmpty() ? m_text : m_text + u' ' + m_suffix;
}

QColor TextMomentaryButton::_currentColor() const
{
    switch (state()) {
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
    paintFocusHighlight(painter);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(_currentColor());
    painter.drawStaticText(m_textOrigin, m_staticText);
    if (!m_suffix.isEmpty())
        painter.drawStaticText(m_textOrigin + QPointF(m_textWidth + m_suffixGap, 0),
                               m_staticSuffix);
}

void TextMomentaryButton::mouseDragged(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->buttonDragged(this, event);
}

void TextMomentaryButton::_sendAction()
{
    if (m_action)
        m_action(this);
}
