// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultViewController.h"

#include "EditorFonts.h"
#include "NumberMomentaryButton.h"
#include "Unit.h"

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
    _recalculateUnitPlace();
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
    m_resultTextCache.reset();
    _recalculateDecimalAlignerOffset();
    _updateResultViews();
}

void ResultViewController::setLocale(const QLocale& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    m_resultTextCache.reset();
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
    m_decimalAlignerOffset =
        QFontMetricsF(m_font).horizontalAdvance(zeros) + m_resultRightOffset + m_unitPlaceWidth;
}

// A unit in its own place: every quantity's but an angle's in degrees, whose sign stays with
// the number.
void ResultViewController::_countUnit(const Row& row, int change)
{
    if (row.kind != ValueKind::Quantity || row.magnitude.isNaN() ||
        Units::definition(row.detailOrTag).joined)
        return;
    auto count = m_unitRows.find(row.detailOrTag);
    if (count == m_unitRows.end())
        count = m_unitRows.insert(row.detailOrTag, 0);
    *count += change;
    if (*count <= 0)
        m_unitRows.erase(count);
}

// Whether the units' place changed width.
bool ResultViewController::_recalculateUnitPlace()
{
    const QFontMetricsF metrics(m_font);
    double width = 0;
    for (auto it = m_unitRows.cbegin(); it != m_unitRows.cend(); ++it)
        width =
            std::max(width, metrics.horizontalAdvance(u' ' + Units::definition(it.key()).symbol));
    if (width == m_unitPlaceWidth)
        return false;
    m_unitPlaceWidth = width;
    return true;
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
        if (!m_unitRows.isEmpty()) {
            for (std::size_t row = std::size_t(count); row < m_rows.size(); ++row)
                _countUnit(m_rows[row], -1);
        }
    }
    m_rows.resize(std::size_t(count));
    if (_recalculateUnitPlace()) {
        _recalculateDecimalAlignerOffset();
        _updateResultViews();
    }
}

void ResultViewController::setResult(const Value& value, std::int64_t index)
{
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return;
    Row& row = m_rows[std::size_t(index)];
    const std::size_t unitsBefore = std::size_t(m_unitRows.size());
    _countUnit(row, -1);
    row.magnitude = value.magnitude();
    row.kind = value.kind();
    row.reason = value.reason();
    row.detailOrTag = value ? value.tag() : value.noResult().detailId;
    _countUnit(row, 1);
    // A unit that comes or goes may change the place the units take.
    if (std::size_t(m_unitRows.size()) != unitsBefore && _recalculateUnitPlace()) {
        _recalculateDecimalAlignerOffset();
        _updateResultViews();
    }
    if (NumberMomentaryButton* button = m_shown.value(index)) {
        button->setNumberValue(value);
        _reframeResultAtIndex(index);
    }
}

Value ResultViewController::resultAt(std::int64_t index) const
{
    if (index < 0 || index >= std::int64_t(m_rows.size()))
        return Value();
    const Row& row = m_rows[std::size_t(index)];
    if (!row.magnitude.isNaN())
        return Value::ofKind(row.magnitude, row.kind, row.detailOrTag);
    NoResult noResult;
    noResult.reason = row.reason;
    noResult.detailId = row.detailOrTag;
    return Value::noResult(noResult);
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

const ResultText& ResultViewController::_resultText() const
{
    if (!m_resultTextCache)
        m_resultTextCache = std::make_unique<ResultText>(
            m_locale, int(std::clamp<std::int64_t>(m_maximumFractionDigits, 0, 100)));
    return *m_resultTextCache;
}

std::optional<QString> ResultViewController::stringResultAtIndex(std::int64_t index) const
{
    const Value value = resultAt(index);
    if (!value)
        return std::nullopt;
    return _resultText().copyForm(value);
}

QStringList ResultViewController::stringResultsArray() const
{
    const ResultText& resultText = _resultText();
    QStringList strings;
    strings.reserve(qsizetype(m_rows.size()));
    for (std::int64_t index = 0; index < std::int64_t(m_rows.size()); ++index)
        strings.append(resultText.copyForm(resultAt(index)));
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
            button->setNumberValue(resultAt(row));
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
    button->setFractionPartMaximumSize(m_decimalAlignerOffset - m_resultRightOffset -
                                       m_unitPlaceWidth);
    button->setUnitPlaceWidth(m_unitPlaceWidth);
    // A result's exponent or the last digits of a small number may reach into the margin at
    // the right, so that they stand on the separators' column too.
    constexpr double kEdge = 2;
    button->setAlignedOverhang(std::max(0.0, m_resultRightOffset - kEdge));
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
    const QSizeF size = button->placeSize();
    const double descender = button->baselineOffsetFromBottom();
    const double x = button->isFlushRight()
                         ? right - m_resultRightOffset - size.width()
                         : right - m_decimalAlignerOffset - button->decimalSeparatorOffset();
    const double y = baseline - size.height() - descender - m_verticalOffset;
    button->setFrame(QRectF(x, y, size.width(), size.height()));
}
