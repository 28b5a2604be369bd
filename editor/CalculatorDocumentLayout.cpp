// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorDocumentLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace
{

// Edits that touch more blocks than this leave them to be laid out when seen.
constexpr int kBlocksLaidOutAtOnce = 32;
// A measuring slice's share of the event loop.
constexpr qint64 kSliceNanoseconds = 4'000'000;
// Wide enough for any line when the page sets no width.
constexpr double kUnlimitedWidth = 8'000'000;
constexpr double kEverything = 1e9;
constexpr float kUnknown = -1;
constexpr float kNotInFont = -2;

// As Qt's own document layout stacks lines: each next line a whole pixel further down by the
// font's line spacing (a negative leading pulls lines together), the last one its full height.
double lineAdvance(const QTextLine& line)
{
    return std::ceil(line.ascent() + line.descent() + line.leading());
}

double lastLineHeight(const QTextLine& line)
{
    return std::ceil(line.height());
}

// Left and right as the text's direction reads them, unless the format says they are fixed.
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft)
            alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

// Whether a laid-out block's text can reach the clip sideways: its lines' extent, with half a
// line to spare for ink past the last advance and the mark of a selected line's end.
bool reachesAcross(const QTextLayout& layout, const QRectF& clip)
{
    if (layout.lineCount() == 0)
        return false;
    const QRectF bounds = layout.boundingRect().translated(layout.position());
    const double spare = layout.lineAt(0).height() / 2;
    return bounds.right() + spare >= clip.left() && bounds.left() - spare <= clip.right();
}

} // namespace

CalculatorDocumentLayout::CalculatorDocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document), m_advances(0x10000, kUnknown)
{
    m_measureTimer.setSingleShot(true);
    m_measureTimer.setInterval(0);
    connect(&m_measureTimer, &QTimer::timeout, this, &CalculatorDocumentLayout::_measureSlice);
    _updateMetrics();
}

void CalculatorDocumentLayout::setFormatBlock(FormatBlock block)
{
    m_formatBlock = std::move(block);
}

void CalculatorDocumentLayout::setExtraCharacterSpacing(double spacing)
{
    m_extraCharacterSpacing = std::max(0.0, spacing);
}

void CalculatorDocumentLayout::_updateMetrics()
{
    const QTextDocument* doc = document();
    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    const double edge = frame.border() + frame.padding();
    m_left = frame.leftMargin() + edge;
    m_top = frame.topMargin() + edge;
    m_right = frame.rightMargin() + edge;
    m_bottom = frame.bottomMargin() + edge;
    m_pageWidth = doc->pageSize().width();
    m_wrapMode = doc->defaultTextOption().wrapMode();
    m_tabStopDistance = doc->defaultTextOption().tabStopDistance();

    QTextLayout probe(QString(), doc->defaultFont());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(kUnlimitedWidth);
    const double height = lastLineHeight(line);
    probe.endLayout();
    if (doc->defaultFont() != m_font) {
        // Another font: which characters it has and how wide they are is asked again.
        m_advances.assign(0x10000, kUnknown);
        m_widestAdvance = 0;
    }
    m_font = doc->defaultFont();
    m_lineHeight = height;
    const QTextBlockFormat first = doc->firstBlock().blockFormat();
    m_estimatedBlockHeight = m_lineHeight + first.topMargin() + first.bottomMargin();
}

double CalculatorDocumentLayout::_availableWidth(const QTextBlockFormat& format) const
{
    if (m_pageWidth <= 0)
        return kUnlimitedWidth;
    return std::max(0.0,
                    m_pageWidth - m_left - m_right - format.leftMargin() - format.rightMargin());
}

QTextOption CalculatorDocumentLayout::_textOption(const QTextBlock& block) const
{
    QTextOption option = document()->defaultTextOption();
    const Qt::LayoutDirection direction = block.textDirection();
    option.setTextDirection(direction);
    option.setAlignment(visualAlignment(direction, block.blockFormat().alignment()));
    return option;
}

double CalculatorDocumentLayout::_layoutLines(QTextLayout& layout, double width) const
{
    double y = 0;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        height = y + lastLineHeight(line);
        y += lineAdvance(line);
    }
    layout.endLayout();
    return height;
}

double CalculatorDocumentLayout::_blockTop(const QTextBlock& block) const
{
    const int number = block.blockNumber();
    return m_top + number * m_estimatedBlockHeight + (block.firstLineNumber() - number);
}

double CalculatorDocumentLayout::_blockHeight(const QTextBlock& block) const
{
    return m_estimatedBlockHeight + (block.lineCount() - 1);
}

QTextBlock CalculatorDocumentLayout::_blockAtY(double y) const
{
    const QTextDocument* doc = document();
    // The last block whose top is at or above y.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (_blockTop(doc->findBlockByNumber(middle)) <= y)
            low = middle;
        else
            high = middle - 1;
    }
    return doc->findBlockByNumber(low);
}

bool CalculatorDocumentLayout::_setBlockHeight(const QTextBlock& block, double height) const
{
    const int lines = 1 + int(std::max(0.0, std::round(height - m_estimatedBlockHeight)));
    if (block.lineCount() == lines)
        return false;
    QTextBlock(block).setLineCount(lines);
    return true;
}

void CalculatorDocumentLayout::_flushFormatChanges(int from, int to) const
{
    // Setting a block layout's formats marks its text changed in the document, to be reported
    // with the next edit, which would then look wider than it was: it is reported now, here.
    m_flushingFormatChanges = true;
    document()->markContentsDirty(from, to - from);
    m_flushingFormatChanges = false;
}

bool CalculatorDocumentLayout::_layoutBlock(const QTextBlock& block,
                                            bool* formatsChangedSoFar) const
{
    QTextLayout* layout = block.layout();
    bool formatsChanged = false;
    if (m_formatBlock) {
        const QList<QTextLayout::FormatRange> ranges = m_formatBlock(block);
        if (layout->formats() != ranges) {
            layout->setFormats(ranges);
            formatsChanged = true;
        }
    }
    layout->setTextOption(_textOption(block));
    const QTextBlockFormat format = block.blockFormat();
    const double height =
        _layoutLines(*layout, _availableWidth(format)) + format.topMargin() + format.bottomMargin();
    if (formatsChanged && !formatsChangedSoFar)
        _flushFormatChanges(block.position(), block.position() + block.length());
    if (formatsChangedSoFar)
        *formatsChangedSoFar |= formatsChanged;
    return _setBlockHeight(block, height);
}

QTextLayout* CalculatorDocumentLayout::_laidOut(const QTextBlock& block, double top) const
{
    QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0 && _layoutBlock(block, nullptr))
        _announceLater(top);
    const QTextBlockFormat format = block.blockFormat();
    layout->setPosition(QPointF(m_left + format.leftMargin(), top + format.topMargin()));
    return layout;
}

std::optional<double> CalculatorDocumentLayout::_quickHeight(const QTextBlock& block,
                                                             const QString& text) const
{
    // A line of characters that the default font has, clearly narrower than the page even
    // with the formats' extra spacing, is one line of that font: no shaping needed.
    const QFontMetricsF metrics(document()->defaultFont());
    double width = 0;
    for (const QChar c : text) {
        float& advance = m_advances[c.unicode()];
        if (advance == kUnknown) {
            const bool inFont = c.isPrint() && !c.isSurrogate() && metrics.inFont(c);
            advance = inFont ? float(metrics.horizontalAdvance(c)) : kNotInFont;
            m_widestAdvance = std::max(m_widestAdvance, double(advance));
        }
        if (advance == kNotInFont)
            return std::nullopt;
        width += double(advance) + m_extraCharacterSpacing;
    }
    const QTextBlockFormat format = block.blockFormat();
    // Kerning may widen a pair a little: a character's width to spare.
    if (width + m_widestAdvance > _availableWidth(format))
        return std::nullopt;
    return m_lineHeight + format.topMargin() + format.bottomMargin();
}

bool CalculatorDocumentLayout::_measure(const QTextBlock& block) const
{
    const QString text = block.text();
    std::optional<double> height = _quickHeight(block, text);
    if (!height) {
        // Laid out on the side: the block's own layout is kept for blocks on screen.
        QTextLayout layout(text, document()->defaultFont());
        if (m_formatBlock)
            layout.setFormats(m_formatBlock(block));
        layout.setTextOption(_textOption(block));
        const QTextBlockFormat format = block.blockFormat();
        height = _layoutLines(layout, _availableWidth(format)) + format.topMargin() +
                 format.bottomMargin();
    }
    return _setBlockHeight(block, *height);
}

void CalculatorDocumentLayout::_startMeasuring(int fromBlock)
{
    m_measureFrom = m_measureFrom < 0 ? fromBlock : std::min(m_measureFrom, fromBlock);
    m_measureTimer.start();
}

void CalculatorDocumentLayout::_measureSlice()
{
    _measureFor(kSliceNanoseconds);
    if (m_measureFrom >= 0)
        m_measureTimer.start();
}

void CalculatorDocumentLayout::measureAll()
{
    _measureFor(-1);
    m_measureTimer.stop();
}

void CalculatorDocumentLayout::_measureFor(qint64 nanoseconds)
{
    if (m_measureFrom < 0)
        return;
    QElapsedTimer clock;
    clock.start();
    QTextBlock block = document()->findBlockByNumber(m_measureFrom);
    const double first = block.isValid() ? _blockTop(block) : 0;
    // Where each block stood before this slice moved it.
    double oldTop = first;
    double shiftAboveAnchor = 0;
    bool changed = false;
    for (int n = 0; block.isValid(); ++n) {
        const double before = _blockHeight(block);
        if (_measure(block)) {
            changed = true;
            if (oldTop + before <= m_anchorY)
                shiftAboveAnchor += _blockHeight(block) - before;
        }
        oldTop += before;
        block = block.next();
        if (nanoseconds >= 0 && n % 64 == 63 && clock.nsecsElapsed() > nanoseconds)
            break;
    }
    m_measureFrom = block.isValid() ? block.blockNumber() : -1;
    if (changed)
        _announce(first);
    if (shiftAboveAnchor != 0) {
        m_anchorY += shiftAboveAnchor;
        emit contentAboveAnchorResized(shiftAboveAnchor);
    }
}

void CalculatorDocumentLayout::_announce(double fromY) const
{
    auto* self = const_cast<CalculatorDocumentLayout*>(this);
    emit self->update(QRectF(0, fromY, kEverything, kEverything));
    const QSizeF size = documentSize();
    if (size != m_announcedSize) {
        m_announcedSize = size;
        emit self->documentSizeChanged(size);
    }
}

void CalculatorDocumentLayout::_announceLater(double fromY) const
{
    // Asked while painting or answering a question: the text edit hears of it afterwards.
    const bool scheduled = m_pendingAnnouncementY >= 0;
    m_pendingAnnouncementY = scheduled ? std::min(m_pendingAnnouncementY, fromY) : fromY;
    if (scheduled)
        return;
    auto* self = const_cast<CalculatorDocumentLayout*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            const double y = self->m_pendingAnnouncementY;
            self->m_pendingAnnouncementY = -1;
            self->_announce(y);
        },
        Qt::QueuedConnection);
}

void CalculatorDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (m_flushingFormatChanges)
        return;
    QTextDocument* doc = document();
    const double oldBlockHeight = m_estimatedBlockHeight;
    const double oldPageWidth = m_pageWidth;
    const QFont oldFont = m_font;
    const QTextOption::WrapMode oldWrapMode = m_wrapMode;
    const double oldTabStop = m_tabStopDistance;
    _updateMetrics();
    const int blockCount = doc->blockCount();
    const int length = doc->characterCount();
    const bool geometryChanged = oldBlockHeight != m_estimatedBlockHeight ||
                                 oldPageWidth != m_pageWidth || oldFont != m_font ||
                                 oldWrapMode != m_wrapMode || oldTabStop != m_tabStopDistance;
    // The document reports a new page size or default font as a change of everything.
    const bool wholeDocument = from == 0 && charsRemoved == 0 && charsAdded >= length - 1;
    if (wholeDocument && !geometryChanged && blockCount == m_blockCount && length == m_length)
        return;
    const int blockDelta = blockCount - m_blockCount;
    m_blockCount = blockCount;
    m_length = length;

    QTextBlock first = doc->findBlock(std::clamp(from, 0, length - 1));
    QTextBlock last = doc->findBlock(std::clamp(from + charsAdded, 0, length - 1));
    if (geometryChanged || !first.isValid() || !last.isValid()) {
        first = doc->firstBlock();
        last = doc->lastBlock();
    }
    const int firstNumber = first.blockNumber();
    if (m_measureFrom > firstNumber)
        m_measureFrom = std::max(firstNumber, m_measureFrom + blockDelta);

    const double top = _blockTop(first);
    if (last.blockNumber() - firstNumber < kBlocksLaidOutAtOnce) {
        bool formatsChanged = false;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            _layoutBlock(block, &formatsChanged);
            if (block == last)
                break;
        }
        if (formatsChanged)
            _flushFormatChanges(first.position(), last.position() + last.length());
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (block == last)
                break;
        }
        _startMeasuring(firstNumber);
    }
    _announce(top);
}

void CalculatorDocumentLayout::draw(QPainter* painter, const PaintContext& context)
{
    const QRectF clip =
        context.clip.isValid() ? context.clip : QRectF(0, 0, kEverything, kEverything);
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    QTextBlock block = _blockAtY(clip.top());
    double top = _blockTop(block);
    for (; block.isValid() && top <= clip.bottom(); block = block.next()) {
        QTextLayout* layout = _laidOut(block, top);
        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection& selection : context.selections) {
            const int selectionStart = selection.cursor.selectionStart() - start;
            const int selectionEnd = selection.cursor.selectionEnd() - start;
            if (selectionStart < length && selectionEnd > 0 && selectionEnd > selectionStart) {
                selections.append(
                    {selectionStart, selectionEnd - selectionStart, selection.format});
            } else if (!selection.cursor.hasSelection() &&
                       selection.format.hasProperty(QTextFormat::FullWidthSelection) &&
                       block.contains(selection.cursor.position())) {
                const QTextLine line =
                    layout->lineForTextPosition(selection.cursor.position() - start);
                int lineLength = line.textLength();
                if (line.textStart() + lineLength == length - 1)
                    ++lineLength; // the paragraph separator
                selections.append({line.textStart(), lineLength, selection.format});
            }
        }
        const int cursor = context.cursorPosition;
        const bool hasCursor = cursor >= start && cursor < start + length;
        const bool hasPreedit = cursor < -1 && !layout->preeditAreaText().isEmpty();
        top += _blockHeight(block);
        // A paint beside the text, as the result column's after every keystroke, skips what it
        // cannot show: drawing a block shapes all of its text, and no layout keeps its glyphs
        // from one paint to the next.
        if (selections.isEmpty() && !hasCursor && !hasPreedit && !reachesAcross(*layout, clip))
            continue;
        layout->draw(painter, QPointF(), selections, clip);
        if (hasCursor)
            layout->drawCursor(painter, QPointF(), cursor - start, m_cursorWidth);
        else if (hasPreedit)
            layout->drawCursor(painter, QPointF(), layout->preeditAreaPosition() - (cursor + 2),
                               m_cursorWidth);
    }
    painter->restore();
}

int CalculatorDocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    const QTextBlock block = _blockAtY(point.y());
    if (!block.isValid())
        return -1;
    const QTextLayout* layout = _laidOut(block, _blockTop(block));
    const QPointF local = point - layout->position();
    const int lines = layout->lineCount();
    if (lines == 0)
        return accuracy == Qt::ExactHit ? -1 : block.position();
    int index = 0;
    while (index < lines - 1 && local.y() >= layout->lineAt(index).rect().bottom())
        ++index;
    const QTextLine line = layout->lineAt(index);
    if (accuracy == Qt::ExactHit) {
        const QRectF rect = line.naturalTextRect();
        if (!rect.contains(local))
            return -1;
    }
    return block.position() + line.xToCursor(local.x());
}

QSizeF CalculatorDocumentLayout::documentSize() const
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    // The last block's bottom margin and the frame's collapse into the larger of the two.
    const double lastMargin = doc->lastBlock().blockFormat().bottomMargin();
    const double height = m_top + blocks * m_estimatedBlockHeight + (doc->lineCount() - blocks) -
                          lastMargin + std::max(lastMargin, m_bottom);
    return QSizeF(std::max(0.0, m_pageWidth), height);
}

QRectF CalculatorDocumentLayout::frameBoundingRect(QTextFrame*) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF CalculatorDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return QRectF();
    const QTextLayout* layout = _laidOut(block, _blockTop(block));
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
}
