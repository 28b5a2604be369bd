// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberMomentaryButton.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <limits>

NumberMomentaryButton::NumberMomentaryButton(QWidget* parent) : TextMomentaryButton(parent)
{
    setAction([](TextMomentaryButton* button) {
        static_cast<NumberMomentaryButton*>(button)->buttonClicked();
    });
    setAccessibleDescription(tr("Copies the result"));
}

void NumberMomentaryButton::setParagraphIndex(std::int64_t index)
{
    if (index == m_paragraphIndex)
        return;
    m_paragraphIndex = index;
    setAccessibleName(index < 0 ? QString() : tr("Result of line %1").arg(index + 1));
    _orderFocusChain();
}

// The column re-uses its buttons as the text scrolls, and a button with nothing to show takes
// no focus: each time a button takes a line or can take the focus again it moves to its line's
// place among the focusable ones, the first right after the text, so Tab and the arrows go
// from the text down the lines.
void NumberMomentaryButton::_orderFocusChain()
{
    if (!parentWidget() || m_paragraphIndex < 0 || focusPolicy() == Qt::NoFocus)
        return;
    NumberMomentaryButton* before = nullptr;
    NumberMomentaryButton* after = nullptr;
    for (QObject* child : parentWidget()->children()) {
        auto* other = qobject_cast<NumberMomentaryButton*>(child);
        if (!other || other == this || other->focusPolicy() == Qt::NoFocus)
            continue;
        const std::int64_t index = other->m_paragraphIndex;
        if (index >= 0 && index < m_paragraphIndex && (!before || index > before->m_paragraphIndex))
            before = other;
        if (index > m_paragraphIndex && (!after || index < after->m_paragraphIndex))
            after = other;
    }
    QWidget* holder = focusHolder();
    if (before)
        QWidget::setTabOrder(before, this);
    else if (holder)
        QWidget::setTabOrder(holder, this);
    else if (after)
        QWidget::setTabOrder(this, after);
}

void NumberMomentaryButton::setNumberValue(const std::optional<Decimal>& value)
{
    if (value && m_numberValue && *value == *m_numberValue)
        return;
    m_numberValue = value;
    _updateButton();
}

void NumberMomentaryButton::setMaximumFractionDigits(double digits)
{
    if (digits != m_maximumFractionDigits)
        m_formatter.reset();
    m_maximumFractionDigits = digits;
    _updateButton();
}

void NumberMomentaryButton::setMainPartMaximumSize(double size)
{
    const bool smaller = size < m_mainPartMaximumSize;
    m_mainPartMaximumSize = size;
    if (smaller)
        _updateButton();
}

void NumberMomentaryButton::setLocale(const QLocale& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    m_formatter.reset();
    _updateButton();
}

const LocaleNumberFormatter& NumberMomentaryButton::_formatter() const
{
    if (!m_formatter) {
        const double digits = qBound(0.0, m_maximumFractionDigits, 100.0);
        m_formatter = std::make_unique<LocaleNumberFormatter>(m_locale, int(digits));
    }
    return *m_formatter;
}

void NumberMomentaryButton::_updateButton()
{
    const bool couldFocus = focusPolicy() != Qt::NoFocus;
    _showValue();
    if (!couldFocus && focusPolicy() != Qt::NoFocus)
        _orderFocusChain();
}

void NumberMomentaryButton::_showValue()
{
    if (!m_numberValue || m_numberValue->isNaN()) {
        setText(QString());
        return;
    }
    const Decimal& value = *m_numberValue;
    const LocaleNumberFormatter& formatter = _formatter();
    // The integer part truncated toward zero; a negative value above -1 has none and measures
    // as "0", without its sign.
    const std::uint64_t magnitude = std::min<std::uint64_t>(
        value.unsignedIntegerValue(), std::uint64_t(std::numeric_limits<std::int64_t>::max()));
    const std::int64_t integerPart =
        value.isNegative() ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    const double integerWidth =
        QFontMetricsF(font()).horizontalAdvance(formatter.stringFromInteger(integerPart));
    if (m_mainPartMaximumSize > integerWidth) {
        setText(formatter.stringFromDecimal(value));
        m_decimalSeparatorOffset = integerWidth;
    } else {
        setText(QStringLiteral("..."));
    }
}

QString NumberMomentaryButton::accessibleValue() const
{
    if (!m_numberValue || m_numberValue->isNaN())
        return QString();
    return _formatter().stringFromDecimal(*m_numberValue);
}

std::optional<QString> NumberMomentaryButton::stringValue() const
{
    if (!m_numberValue)
        return std::nullopt;
    return LocaleNumberFormatter::copyForm(_formatter().stringFromDecimal(*m_numberValue));
}

void NumberMomentaryButton::buttonClicked()
{
    if (const std::optional<QString> text = stringValue())
        QGuiApplication::clipboard()->setText(*text);
}
