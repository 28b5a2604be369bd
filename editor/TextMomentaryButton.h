// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MomentaryButton.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <functional>
#include <optional>

class QMouseEvent;
class TextMomentaryButton;

class TextMomentaryButtonDelegate
{
public:
    virtual ~TextMomentaryButtonDelegate() = default;
    virtual void buttonDragged(TextMomentaryButton* button, QMouseEvent* event) = 0;
};

// A borderless text that acts as a button: its colour follows the pointer (normal, over,
// pressed, the last until the release wherever the pointer goes) and a click, a press and
// release inside it, calls its action. A button without text takes no focus.
class TextMomentaryButton : public MomentaryButton
{
    Q_OBJECT
public:
    explicit TextMomentaryButton(QWidget* parent = nullptr);

    // Its own, not QAbstractButton's: no mnemonic, and no layout request for every result.
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // A second piece drawn after the text, `gap` apart: a result's unit in its own place.
    const QString& suffix() const { return m_suffix; }
    void setSuffix(const QString& suffix, double gap);
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    const QColor& defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const QColor& color);
    const QColor& overColor() const { return m_overColor; }
    void setOverColor(const QColor& color);
    const QColor& clickedColor() const { return m_clickedColor; }
    void setClickedColor(const QColor& color);
    const std::optional<QColor>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor>& color);

    // Called with the button on a click.
    using Action = std::function<void(TextMomentaryButton*)>;
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    TextMomentaryButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextMomentaryButtonDelegate* delegate) { m_delegate = delegate; }

    // The size of the text drawn in the font.
    QSizeF intrinsicContentSize() const;
    // The font's descent below the baseline, as a negative number.
    double baselineOffsetFromBottom() const;
    // Places the button at a fractional rectangle: the widget covers the whole pixels around
    // it and draws the text at the fraction, so that neighbouring buttons line up exactly.
    void setFrame(const QRectF& frame);
    const QRectF& frame() const { return m_frame; }

    QSize sizeHint() const override;
    // A screen reader reads the text when the button has no name of its own.
    QString defaultAccessibleName() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;

private:
    QColor _currentColor() const;
    void _textOrFontChanged();
    void _sendAction();

    QString m_text;
    QString m_suffix;
    double m_suffixGap = 0;
    double m_textWidth = 0;
    QFont m_font;
    QColor m_defaultColor = Qt::black;
    QColor m_overColor = Qt::black;
    QColor m_clickedColor = Qt::black;
    std::optional<QColor> m_backgroundColor;
    Action m_action;
    TextMomentaryButtonDelegate* m_delegate = nullptr;
    QRectF m_frame;
    QPointF m_textOrigin;
    // Laid out once per text and font: the column repaints every visible result on each
    // keystroke, and shaping the text at each paint cost more than the editor's own paint.
    QStaticText m_staticText;
    QStaticText m_staticSuffix;
    QSizeF m_contentSize;
};
