// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberMomentaryButton.h"

#include "CopiedNotice.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>

namespace
{

// The integer part truncated toward zero: a negative value above -1 has none and is 0, without
// its sign.
Decimal truncatedIntegerPart(const Decimal& value)
{
    const Decimal magnitude = DecimalRound(DecimalAbsolute(value), 0, RoundingMode::RoundDown);
    return value.isNegative() && !magnitude.isZero()
               ? Decimal::fromMantissa(magnitude.coefficient(), magnitude.exponent(), true)
               : magnitude;
}

// The fraction digits a value has, trailing zeros aside.
int fractionDigitsOf(const Decimal& value)
{
    unsigned __int128 coefficient = value.coefficient();
    int exponent = value.exponent();
    while (coefficient != 0 && coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    return std::max(0, -exponent);
}

// Where a form of a result would stand in the column.
struct Placement {
    bool fits = false;
    bool flushRight = false;
    double integerWidth = 0;
};

} // namespace

NumberMomentaryButton::NumberMomentaryButton(QWidget* parent) : TextMomentaryButton(parent)
{
    setAction([](TextMomentaryButton* button) {
        static_cast<NumberMomentaryButton*>(button)->buttonClicked();
    });
}

void NumberMomentaryButton::setParagraphIndex(std::int64_t index)
{
    if (index == m_paragraphIndex)
        return;
    m_paragraphIndex = index;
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

void NumberMomentaryButton::setFractionPartMaximumSize(double size)
{
    const bool smaller = size < m_fractionPartMaximumSize;
    m_fractionPartMaximumSize = size;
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

const FittingResultFormatter& NumberMomentaryButton::_formatter() const
{
    if (!m_formatter) {
        const double digits = qBound(0.0, m_maximumFractionDigits, 100.0);
        m_formatter = std::make_unique<FittingResultFormatter>(m_locale, int(digits));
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
        m_flushRight = false;
        setText(QString());
        return;
    }
    const Decimal& value = *m_numberValue;
    const FittingResultFormatter& formatter = _formatter();
    const QFontMetricsF metrics(font());
    // The plain form stands by its integer part truncated toward zero (9.999, shown as 10,
    // stands by its 9), with every digit it has; a scientific form stands by its mantissa's
    // integer part when its exponent fits the room right of the separators, else flush right.
    const double plainIntegerWidth = metrics.horizontalAdvance(
        formatter.plainFormatter().stringFromDecimal(truncatedIntegerPart(value)));
    const auto placementOf = [&](const ResultForm& form) {
        if (!form.scientific)
            return Placement{m_mainPartMaximumSize > plainIntegerWidth, false, plainIntegerWidth};
        const double integerWidth = metrics.horizontalAdvance(form.integerPart().toString());
        const double width = metrics.horizontalAdvance(form.text);
        const bool aligned = m_mainPartMaximumSize > integerWidth &&
                             width - integerWidth <= m_fractionPartMaximumSize;
        return Placement{aligned || width < m_mainPartMaximumSize + m_fractionPartMaximumSize,
                         !aligned, integerWidth};
    };
    const std::optional<ResultForm> form =
        formatter.fittingForm(value, [&](const ResultForm& f) { return placementOf(f).fits; });
    if (!form) {
        m_flushRight = true;
        setText(QStringLiteral("..."));
        return;
    }
    const Placement placement = placementOf(*form);
    m_flushRight = placement.flushRight;
    if (!placement.flushRight)
        m_decimalSeparatorOffset = placement.integerWidth;
    setText(form->text);
}

// Every digit in plain notation: the chosen fraction digits, or as many as the value has where
// those would show it as 0. Only a value too small for any plain form keeps its scientific one.
QString NumberMomentaryButton::_fullText() const
{
    const Decimal& value = *m_numberValue;
    const FittingResultFormatter& formatter = _formatter();
    if (formatter.hidesValue(value)) {
        const int digits = fractionDigitsOf(value);
        const LocaleNumberFormatter everyDigit(m_locale, digits);
        if (everyDigit.maximumFractionDigits() == digits)
            return everyDigit.stringFromDecimal(value);
    }
    const std::optional<ResultForm> form = formatter.widestForm(value);
    return form ? form->text : QString();
}

QString NumberMomentaryButton::defaultAccessibleName() const
{
    if (m_paragraphIndex < 0)
        return QString();
    // A line as long as a screen reader would read in one breath.
    constexpr qsizetype longestLine = 80;
    QString line = m_lineTextSource ? m_lineTextSource(m_paragraphIndex).simplified() : QString();
    if (line.size() > longestLine)
        line = line.left(longestLine - 1) + QChar(0x2026);
    const QString value = accessibleValue();
    // A line without a result is its text alone.
    if (value.isEmpty())
        return line.isEmpty() ? tr("Line %1").arg(m_paragraphIndex + 1) : line;
    if (line.isEmpty())
        return tr("Result of line %1, %2").arg(m_paragraphIndex + 1).arg(value);
    return tr("%1, result %2").arg(line, value);
}

QString NumberMomentaryButton::accessibleValue() const
{
    if (!m_numberValue || m_numberValue->isNaN())
        return QString();
    return m_flushRight && text() == QLatin1String("...") ? _fullText() : text();
}

QString NumberMomentaryButton::defaultAccessibleDescription() const
{
    if (!m_numberValue || m_numberValue->isNaN())
        return QString();
    // Only where the column shows less than the clipboard gets.
    const QString full = _fullText();
    return full == accessibleValue() ? QString() : tr("Full value %1").arg(full);
}

QVariant NumberMomentaryButton::accessibleNumber() const
{
    bool ok = false;
    const double number = m_locale.toDouble(accessibleValue(), &ok);
    return ok ? QVariant(number) : QVariant();
}

std::optional<QString> NumberMomentaryButton::stringValue() const
{
    if (!m_numberValue)
        return std::nullopt;
    if (m_numberValue->isNaN())
        return QString();
    return LocaleNumberFormatter::copyForm(_fullText());
}

void NumberMomentaryButton::buttonClicked()
{
    if (const std::optional<QString> text = stringValue()) {
        QGuiApplication::clipboard()->setText(*text);
        CopiedNotice::showFor(this, tr("Copied"));
    }
}
