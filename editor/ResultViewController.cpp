// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultViewController.h"

#include "EditorFonts.h"
#include "FittingResultFormatter.h"
#include "NumberMomentaryButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace
{

// Watches the container's frame for the controller.
class FrameObserver : public QObject
{
public:
    FrameObserver(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

ResultViewController::ResultViewController(QWidget* containerView)
    : m_containerView(containerView),
      m_font(EditorFonts::namedFont(QStringLiteral("Helvetica"), 16))
{
    _recalculateDecimalAlignerOffset();
    if (containerView)
        containerView->installEventFilter(
            new FrameObserver(this, [this] { _updateResultViews(); }));
}

ResultViewController::~ResultViewController() = default;

void ResultViewController::setFont(const QFont& font)
{
    m_font = font;
    _recalculateDecimalAlignerOffset();
    _updateResultViews();
}

void ResultViewController::setResultRightOffset(double offset)
{
    m_resultRightOffset = offset;
    _recalculateDecimalAlignerOffset();
    _updateResultViews();
}

void ResultViewController::setResultPaneWidth(double width)
{
    if (width == m_resultPaneWidth)
        return;
    m_resultPaneWidth = width;
    _recalculateDecimalAlignerOffset();
    _updateResultViews();
}

void ResultViewController::setMaximumFractionDigits(std::int64_t digits)
{
    if (digits == m_maximumFractionDigits)
        return;
    m_maximumFractionDigits = digits;
    _recalculateDecimalAlignerOffset();
    _updateResultViews();
}

void ResultViewController::setLocale(const QLocale& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    _updateResultViews();
}

void ResultViewController::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] {
        for (NumberMomentaryButton* button : std::as_const(m_spare))
            _color(button);
        for (NumberMomentaryButton* button : std::as_const(m_shown))
            _color(button);
    });
}

void ResultViewController::_color(NumberMomentaryButton* button) const
{
    button->setDefaultColor(m_colors.color(KaloPalette::Result));
    button->setOverColor(m_colors.color(KaloPalette::ResultOver));
    button->setClickedColor(m_colors.color(KaloPalette::ResultPressed));
}

void ResultViewController::_recalculateDecimalAlignerOffset()
{
    const QString zeros(qsizetype(std::max<std::int64_t>(0, m_maximumFractionDigits) + 1), u'0');
    m_decimalAlignerOffset = QFontMetricsF(m_font).horizontalAdvance(zeros) + m_resultRightOffset;
}

double ResultViewController::minimalWidth() const
{
    return QFontMetricsF(m_font).horizontalAdvance(QStringLiteral("...")) + m_resultRightOffset +
           10;
}

void ResultViewController::setResultsCount(std::int64_t count)
{
    count = std::max<std::int64_t>(0, count);
    if (count < std::int64_t(m_rows.size())) {
        for (const std::int64_t row : shownRows()) {
            if (row >= count)
                _release(row);
        }
    }
    m_rows.resize(std::size_t(count));
}

void ResultViewController::setResult(const std::optional<Decimal>& value, std::int64_t index)
{
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return;
    m_rows[std::size_t(index)].value = value;
    if (NumberMomentaryButton* button = m_shown.value(index)) {
        button->setNumberValue(value);
        _reframeResultAtIndex(index);
    }
}

const std::optional<Decimal>& ResultViewController::resultAt(std::int64_t index) const
{
    static const std::optional<Decimal> none;
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return none;
    return m_rows[std::size_t(index)].value;
}

void ResultViewController::setBaselineY(double y, std::int64_t index)
{
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return;
    m_rows[std::size_t(index)].baseline = y;
    _reframeResultAtIndex(index);
}

double ResultViewController::baselineY(std::int64_t index) const
{
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return 0;
    return m_rows[std::size_t(index)].baseline;
}

LocaleNumberFormatter ResultViewController::_copyFormatter() const
{
    return LocaleNumberFormatter(m_locale,
                                 int(std::clamp<std::int64_t>(m_maximumFractionDigits, 0, 100)));
}

std::optional<QString> ResultViewController::stringResultAtIndex(std::int64_t index) const
{
    const std::optional<Decimal>& value = resultAt(index);
    if (!value)
        return std::nullopt;
    return LocaleNumberFormatter::copyForm(_copyFormatter().stringFromDecimal(*value));
}

QStringList ResultViewController::stringResultsArray() const
{
    // As kalocalc prints them: no column to fit, so the plain form unless it would show a
    // non-zero result as 0.
    const FittingResultFormatter formatter(
        m_locale, int(std::clamp<std::int64_t>(m_maximumFractionDigits, 0, 100)));
    QStringList strings;
    strings.reserve(qsizetype(m_rows.size()));
    for (const Row& row : m_rows) {
        std::optional<ResultForm> form;
        if (row.value)
            form = formatter.widestForm(*row.value);
        strings.append(form ? LocaleNumberFormatter::copyForm(std::move(form->text))
                            : QStringLiteral(""));
    }
    return strings;
}

double ResultViewController::containerWidth() const
{
    if (m_containerWidth)
        return *m_containerWidth;
    return m_containerView ? m_containerView->width() : 0;
}

void ResultViewController::setContainerWidth(std::optional<double> width)
{
    if (width == m_containerWidth)
        return;
    m_containerWidth = width;
    _updateResultViews();
}

void ResultViewController::setVisibleRange(std::int64_t first, std::int64_t last)
{
    last = std::min(last, std::int64_t(m_rows.size()) - 1);
    for (const std::int64_t row : shownRows()) {
        if (row < first || row > last)
            _release(row);
    }
    m_firstVisible = first;
    m_lastVisible = last;
    for (std::int64_t row = first; row <= last; ++row) {
        NumberMomentaryButton* button = m_shown.value(row);
        if (!button) {
            button = m_spare.isEmpty() ? _buildResultView() : m_spare.takeLast();
            m_shown.insert(row, button);
            button->setParagraphIndex(row);
            button->setNumberValue(m_rows[std::size_t(row)].value);
            _reframeResultAtIndex(row);
            button->show();
        } else {
            _reframeResultAtIndex(row);
        }
    }
}

void ResultViewController::setVerticalOffset(double offset)
{
    if (offset == m_verticalOffset)
        return;
    m_verticalOffset = offset;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        _reframeResultAtIndex(it.key());
}

NumberMomentaryButton* ResultViewController::resultViewAt(std::int64_t index) const
{
    return m_shown.value(index);
}

QList<std::int64_t> ResultViewController::shownRows() const
{
    QList<std::int64_t> rows = m_shown.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ResultViewController::_release(std::int64_t index)
{
    NumberMomentaryButton* button = m_shown.take(index);
    if (!button)
        return;
    button->hide();
    m_spare.append(button);
}

NumberMomentaryButton* ResultViewController::_buildResultView()
{
    auto* button = new NumberMomentaryButton(m_containerView);
    button->setBackgroundColor(std::nullopt);
    button->setLineTextSource(m_lineTextSource);
    _color(button);
    _configure(button);
    return button;
}

void ResultViewController::setLineTextSource(std::function<QString(std::int64_t row)> source)
{
    m_lineTextSource = std::move(source);
    for (NumberMomentaryButton* button : std::as_const(m_spare))
        button->setLineTextSource(m_lineTextSource);
    for (NumberMomentaryButton* button : std::as_const(m_shown))
        button->setLineTextSource(m_lineTextSource);
}

void ResultViewController::_configure(NumberMomentaryButton* button)
{
    button->setMainPartMaximumSize(m_resultPaneWidth - m_decimalAlignerOffset);
    button->setFractionPartMaximumSize(m_decimalAlignerOffset - m_resultRightOffset);
    button->setFont(m_font);
    button->setLocale(m_locale);
    button->setMaximumFractionDigits(double(m_maximumFractionDigits));
}

void ResultViewController::_updateResultViews()
{
    for (NumberMomentaryButton* button : std::as_const(m_spare))
        _configure(button);
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        _configure(it.value());
        _reframeResultAtIndex(it.key());
    }
}

void ResultViewController::_reframeResultAtIndex(std::int64_t index)
{
    NumberMomentaryButton* button = m_shown.value(index);
    if (!button || !m_containerView)
        return;
    const double baseline = std::round(float(m_rows[std::size_t(index)].baseline));
    const double right = containerWidth();
    const QSizeF size = button->intrinsicContentSize();
    const double descender = button->baselineOffsetFromBottom();
    const double x = button->isFlushRight()
                         ? right - m_resultRightOffset - size.width()
                         : right - m_decimalAlignerOffset - button->decimalSeparatorOffset();
    const double y = baseline - size.height() - descender - m_verticalOffset;
    button->setFrame(QRectF(x, y, size.width(), size.height()));
}
