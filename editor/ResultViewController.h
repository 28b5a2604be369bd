// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"
#include "ResultText.h"
#include "Value.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NumberMomentaryButton;

// The result column: one result per paragraph at the right edge of the container, on the
// paragraph's baseline, with the decimal separators of all results in one column. Where the
// document has quantities, their units stand in a place of their own right of the numbers, as
// wide as the widest unit in the document, so that no unit pushes a number out of line.
//
// Every paragraph has its value and baseline here, but result buttons exist only for the rows
// in sight (setVisibleRange): a document of tens of thousands of lines keeps a few dozen
// widgets, and scrolling re-uses them.
class ResultViewController : public QObject
{
    Q_OBJECT
public:
    // The container is the widget whose right edge the column follows and which hosts the
    // buttons (the text view's viewport); they are its children and go with it.
    explicit ResultViewController(QWidget* containerView);
    ~ResultViewController() override;

    QWidget* containerView() const { return m_containerView; }

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    double resultPaneWidth() const { return m_resultPaneWidth; }
    void setResultPaneWidth(double width);
    std::int64_t maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(std::int64_t digits);
    double resultRightOffset() const { return m_resultRightOffset; }
    void setResultRightOffset(double offset);
    double decimalAlignerOffset() const { return m_decimalAlignerOffset; }
    // The width of the units' place; 0 while the document has no quantity.
    double unitPlaceWidth() const { return m_unitPlaceWidth; }
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);
    // The results take their colours from the palette, the light ones without one.
    void setKaloPalette(const KaloPalette* palette);
    // A row's text, which names its result for screen readers.
    void setLineTextSource(std::function<QString(std::int64_t row)> source);

    std::int64_t resultsCount() const { return std::int64_t(m_rows.size()); }
    void setResultsCount(std::int64_t count);
    void setResult(const Value& value, std::int64_t index);
    // No result for a row out of range.
    Value resultAt(std::int64_t index) const;
    // y in the container's document coordinates (top-down).
    void setBaselineY(double y, std::int64_t index);
    double baselineY(std::int64_t index) const;

    // Width of "..." in the font plus the right offset plus 10: the narrowest column.
    double minimalWidth() const;
    // The copy form of each row's result, "" for a row without one.
    QStringList stringResultsArray() const;
    // The copy form of one row's result; none for a row without one.
    std::optional<QString> stringResultAtIndex(std::int64_t index) const;

    // The rows in sight, [first, last]; an empty range when last < first.
    void setVisibleRange(std::int64_t first, std::int64_t last);
    // The container's scroll offset: document y minus this is the container's y.
    void setVerticalOffset(double offset);
    // The button that shows a row, or none when the row is out of sight.
    NumberMomentaryButton* resultViewAt(std::int64_t index) const;
    // The buttons in sight, by row.
    QList<std::int64_t> shownRows() const;

    // The container's frame changed.
    void containerViewBoundsUpdated() { _updateResultViews(); }
    // Where the column's right edge is, from the container's left: the container's width,
    // unless the host keeps room at its right that the column never takes (a scroll bar's,
    // whether it shows or not, so that results stay put when it comes and goes).
    double containerWidth() const;
    void setContainerWidth(std::optional<double> width);

private:
    // A value, taken apart so that it packs with the baseline: a document of a million lines
    // keeps a row for each.
    struct Row {
        Decimal magnitude;
        ValueKind kind = ValueKind::Number;
        NoResultReason reason = NoResultReason::None;
        // The reason's detail without a result, the unit or base with one.
        std::uint32_t detailOrTag = 0;
        double baseline = 0;
    };

    void _recalculateDecimalAlignerOffset();
    void _countUnit(const Row& row, int change);
    bool _recalculateUnitPlace();
    void _updateResultViews();
    void _reframeResultAtIndex(std::int64_t index);
    NumberMomentaryButton* _buildResultView();
    void _configure(NumberMomentaryButton* button);
    void _color(NumberMomentaryButton* button) const;
    void _release(std::int64_t index);
    const ResultText& _resultText() const;

    QPointer<QWidget> m_containerView;
    QFont m_font;
    double m_resultPaneWidth = 200.0;
    std::int64_t m_maximumFractionDigits = 2;
    double m_resultRightOffset = 0;
    double m_decimalAlignerOffset = 0;
    QLocale m_locale = QLocale::system();
    double m_verticalOffset = 0;
    KaloPaletteLink m_colors;
    std::optional<double> m_containerWidth;
    std::function<QString(std::int64_t row)> m_lineTextSource;

    std::vector<Row> m_rows;
    // How many rows show each unit in its place, and the widest of those units with the space
    // before it.
    QHash<std::uint32_t, std::int64_t> m_unitRows;
    double m_unitPlaceWidth = 0;
    mutable std::unique_ptr<ResultText> m_resultTextCache;
    QHash<std::int64_t, NumberMomentaryButton*> m_shown;
    QList<NumberMomentaryButton*> m_spare;
    std::int64_t m_firstVisible = 0;
    std::int64_t m_lastVisible = -1;
};
