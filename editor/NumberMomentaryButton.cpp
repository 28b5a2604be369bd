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

void NumberMomentaryButton::setNumberValue(const Value& value)
{
    if (value.hasResult() && value == m_numberValue)
        return;
    m_numberValue = value;
    _updateButton();
}

void NumberMomentaryButton::setMaximumFractionDigits(double digits)
{
    if (digits != m_maximumFractionDigits)
        m_resultText.reset();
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

void NumberMomentaryButton::setAlignedOverhang(double overhang)
{
    const bool smaller = overhang < m_alignedOverhang;
    m_alignedOverhang = overhang;
    if (smaller)
        _updateButton();
}

void NumberMomentaryButton::setUnitPlaceWidth(double width)
{
    if (width == m_unitPlaceWidth)
        return;
    m_unitPlaceWidth = width;
    _updateButton();
}

void NumberMomentaryButton::setLocale(const QLocale& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    m_resultText.reset();
    _updateButton();
}

const ResultText& NumberMomentaryButton::_resultText() const
{
    if (!m_resultText) {
        const double digits = qBound(0.0, m_maximumFractionDigits, 100.0);
        m_resultText = std::make_unique<ResultText>(m_locale, int(digits));
    }
    return *m_resultText;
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
    _describe();
    if (!m_numberValue) {
        // The empty place of a reason stands across the separators' column.
        m_flushRight = false;
        m_decimalSeparatorOffset = QFontMetricsF(font()).horizontalAdvance(u'0');
        setText(QString());
        setSuffix(QString(), 0);
        return;
    }
    const Decimal& value = m_numberValue.magnitude();
    const ResultText& resultText = _resultText();
    const QFontMetricsF metrics(font());
    // Every result stands on the column of decimal separators where it can: the plain form by
    // its integer part truncated toward zero (9.999, shown as 10, stands by its 9), a
    // scientific form by its mantissa's integer part, as long as what follows the separator
    // fits the room right of it. The first form that stands so is shown; where none does, the
    // first that fits the column at all, flush right.
    const QString truncated =
        resultText.numberFormatter().stringFromDecimal(truncatedIntegerPart(value));
    // A unit has a place of its own: only the number stands in the numbers' column.
    const auto placementOf = [&](const ResultForm& form) {
        const QString number = form.numberPart().toString();
        const double width = metrics.horizontalAdvance(number);
        const double fraction = width - metrics.horizontalAdvance(form.integerPart().toString());
        const double integerWidth =
            form.scientific
                ? width - fraction
                : metrics.horizontalAdvance(number.first(form.prefixLength) + truncated);
        const bool aligned = m_mainPartMaximumSize > integerWidth &&
                             fraction <= m_fractionPartMaximumSize + m_alignedOverhang;
        return Placement{aligned || width < m_mainPartMaximumSize + m_fractionPartMaximumSize,
                         !aligned, integerWidth};
    };
    std::optional<ResultForm> form = resultText.fittingForm(
        m_numberValue, [&](const ResultForm& f) { return !placementOf(f).flushRight; });
    if (!form)
        form = resultText.fittingForm(m_numberValue,
                                      [&](const ResultForm& f) { return placementOf(f).fits; });
    if (!form) {
        m_flushRight = true;
        setText(QStringLiteral("..."));
        setSuffix(QString(), 0);
        return;
    }
    const Placement placement = placementOf(*form);
    m_flushRight = placement.flushRight;
    if (!placement.flushRight)
        m_decimalSeparatorOffset = placement.integerWidth;
    const QString number = form->numberPart().toString();
    setText(number);
    if (form->unitLength == 0) {
        setSuffix(QString(), 0);
        return;
    }
    // The unit where the units' place starts, right of the room for the fraction digits; a
    // number that reaches beyond that room keeps a space before its unit.
    const double space = metrics.horizontalAdvance(u' ');
    const double unitStart = m_decimalSeparatorOffset + m_fractionPartMaximumSize + space;
    const double gap = placement.flushRight
                           ? space
                           : std::max(space, unitStart - metrics.horizontalAdvance(number));
    setSuffix(form->unitPart().trimmed().toString(), gap);
}

// The reason of a line without a result where the user looks for it, on hover; a screen reader
// hears it in the description.
void NumberMomentaryButton::_describe()
{
    setToolTip(m_numberValue ? QString() : NoResultText::message(m_numberValue.noResult()));
}

// The form a column of any width shows, which every copy takes.
QString NumberMomentaryButton::_fullText() const
{
    const std::optional<ResultForm> form = _resultText().shownForm(m_numberValue);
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

QString NumberMomentaryButton::defaultAccessibleDescription() const
{
    // Why a line has no result, where there is something to say.
    if (!m_numberValue)
        return NoResultText::message(m_numberValue.noResult());
    // Only where the column shows less than the clipboard gets, and its value does not say it.
    const QString full = _fullText();
    const bool shortened = m_flushRight && text() == QLatin1String("...");
    return shortened || full == _shownText() ? QString() : tr("Full value %1").arg(full);
}

QVariant NumberMomentaryButton::accessibleNumber() const
{
    if (!m_numberValue)
        return QVariant();
    const bool shortened = m_flushRight && text() == QLatin1String("...");
    const std::optional<ResultForm> form = _resultText().shownForm(m_numberValue);
    bool ok = false;
    const double number =
        m_locale.toDouble(shortened && form ? form->numberPart().toString() : text(), &ok);
    return ok ? QVariant(number) : QVariant();
}

// What the column shows: the number, and the unit in its place.
QString NumberMomentaryButton::_shownText() const
{
    return suffix().isEmpty() ? text() : text() + u' ' + suffix();
}

QSizeF NumberMomentaryButton::placeSize() const
{
    const QSizeF size = intrinsicContentSize();
    if (!text().isEmpty() || toolTip().isEmpty())
        return size;
    return QSizeF(QFontMetricsF(font()).horizontalAdvance(QStringLiteral("0000")), size.height());
}

QString NumberMomentaryButton::accessibleValue() const
{
    if (!m_numberValue)
        return QString();
    // A unit by its name in the user's language ("3.11 miles") where the column shows the
    // whole number; the number as shown otherwise.
    const QString full = _fullText();
    if ((m_flushRight && text() == QLatin1String("...")) || _shownText() == full)
        return m_numberValue.isQuantity() ? _resultText().spokenForm(m_numberValue) : full;
    return _shownText();
}

std::optional<QString> NumberMomentaryButton::stringValue() const
{
    if (!m_numberValue)
        return std::nullopt;
    return _resultText().copyForm(m_numberValue);
}

void NumberMomentaryButton::buttonClicked()
{
    if (const std::optional<QString> text = stringValue()) {
        QGuiApplication::clipboard()->setText(*text);
        CopiedNotice::showFor(this, tr("Copied"));
    }
}
