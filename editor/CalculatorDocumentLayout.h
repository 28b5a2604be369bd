// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

// The editor's document layout: one paragraph per block, stacked top-down inside the root
// frame's margins, each with its block format's top and bottom margins. Its cost does not grow
// with the document: a block is laid out only when it is drawn, hit or asked for its rectangle,
// and an edit lays out the blocks it touched, never the ones after them.
//
// Block positions come from heights kept in the document's own block tree: every block is
// assumed one line tall, and a block's line count, which the tree sums in logarithmic time,
// holds one plus the pixels it needs beyond that. Blocks not yet laid out are measured in
// short slices on the event loop, without keeping their layouts, so scrolling anywhere is
// placed right at once and memory stays that of the text.
class CalculatorDocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    // Read and written by the text edit's control under this name.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit CalculatorDocumentLayout(QTextDocument* document);

    // The character formats of a block's text, set on its layout whenever it is laid out.
    using FormatBlock = std::function<QList<QTextLayout::FormatRange>(const QTextBlock&)>;
    void setFormatBlock(FormatBlock block);
    // The most letter spacing the formats add after any character.
    void setExtraCharacterSpacing(double spacing);

    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width) { m_cursorWidth = width; }

    // True while some blocks' heights are still estimates.
    bool isMeasuring() const { return m_measureFrom >= 0; }
    // Measures every block still estimated, now.
    void measureAll();
    // The top of what is on screen, in document coordinates; see contentAboveAnchorResized.
    void setAnchorY(double y) { m_anchorY = y; }

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

signals:
    // Measuring found blocks above the anchor taller or shorter than estimated: what was on
    // screen moved down by delta, and the view keeps it in place by scrolling as far.
    void contentAboveAnchorResized(double delta);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void _updateMetrics();
    double _availableWidth(const QTextBlockFormat& format) const;
    QTextOption _textOption(const QTextBlock& block) const;
    double _layoutLines(QTextLayout& layout, double width) const;
    double _blockTop(const QTextBlock& block) const;
    double _blockHeight(const QTextBlock& block) const;
    QTextBlock _blockAtY(double y) const;
    bool _setBlockHeight(const QTextBlock& block, double height) const;
    QTextLayout* _laidOut(const QTextBlock& block, double top) const;
    // Lays the block out in its own layout; true when its height changed. Changed formats are
    // reported to the document at once, or noted for the caller to report.
    bool _layoutBlock(const QTextBlock& block, bool* formatsChangedSoFar) const;
    void _flushFormatChanges(int from, int to) const;
    std::optional<double> _quickHeight(const QTextBlock& block, const QString& text) const;
    bool _measure(const QTextBlock& block) const;
    void _measureSlice();
    void _measureFor(qint64 nanoseconds);
    void _startMeasuring(int fromBlock);
    void _announce(double fromY) const;
    void _announceLater(double fromY) const;

    FormatBlock m_formatBlock;
    double m_extraCharacterSpacing = 0;
    int m_cursorWidth = 1;

    // The frame's margins, the page width, and the height every block is first given.
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
    double m_pageWidth = 0;
    QTextOption::WrapMode m_wrapMode = QTextOption::WordWrap;
    double m_tabStopDistance = 0;
    double m_lineHeight = 0;
    double m_estimatedBlockHeight = 0;
    // Each character's advance in the default font once asked for: kUnknown before, kNotInFont
    // for one drawn from another font.
    mutable std::vector<float> m_advances;
    mutable double m_widestAdvance = 0;

    // The first block not yet measured, or -1.
    int m_measureFrom = -1;
    double m_anchorY = 0;
    QTimer m_measureTimer;
    mutable QSizeF m_announcedSize;
    mutable double m_pendingAnnouncementY = -1;
    // Set while the layout reports its own format changes to the document.
    mutable bool m_flushingFormatChanges = false;
    QFont m_font;
    int m_blockCount = 0;
    int m_length = 0;
};
