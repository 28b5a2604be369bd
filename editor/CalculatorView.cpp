// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorView.h"

#include "CalculatorDocumentLayout.h"
#include "CalculatorPasteboard.h"
#include "CalculatorTextView.h"
#include "DraggableLineView.h"
#include "EditorFonts.h"
#include "NumberMomentaryButton.h"
#include "OperatorSymbols.h"
#include "ResultViewController.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CalculatorView::CalculatorView(QWidget* parent) : QWidget(parent)
{
    // An empty frame until the host gives it one.
    resize(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The text system.
    m_calcTextView = new CalculatorTextView(this);
    layout->addWidget(m_calcTextView);
    m_calcTextStorage = m_calcTextView->document();
    m_calcTextStorage->setUndoRedoEnabled(true);
    m_calcLayoutManager = std::make_unique<CalculatorLayoutManager>(m_calcTextStorage);
    m_calcLayoutManager->setParagraphCoordinateDelegate(this);
    m_calcTextStorage->setDefaultFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 16));
    m_textFormatter = std::make_unique<TextFormatter>();
    // Before anything listens to the document: installing the layout reports all of it as new.
    auto* documentLayout = new CalculatorDocumentLayout(m_calcTextStorage);
    documentLayout->setFormatBlock(
        [this](const QTextBlock& block) { return m_textFormatter->formatRangesForBlock(block); });
    documentLayout->setExtraCharacterSpacing(m_textFormatter->operationKern());
    m_calcTextStorage->setDocumentLayout(documentLayout);

    m_resultViewController = std::make_unique<ResultViewController>(m_calcTextView->viewport());
    m_resultViewController->setContainerWidth(_contentSizeInScrollView().width());
    m_resultViewController->setLineTextSource(
        [this](std::int64_t row) { return m_calcTextStorage->findBlockByNumber(int(row)).text(); });

    // Screen readers name the text, and the keyboard reaches the results from it.
    m_calcTextView->setAccessibleName(tr("Calculations"));
    m_calcTextView->installEventFilter(this);
    // A result that takes the keyboard comes into sight with its line.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        auto* result = qobject_cast<NumberMomentaryButton*>(now);
        if (result && result->parentWidget() == m_calcTextView->viewport())
            _scrollResultIntoView(result);
    });

    m_calcTextView->setWriteToPasteboardBlock(
        [this](QMimeData* data) { data->setText(_stringForPasteboard()); });
    m_calcTextView->setReadFromPasteboardBlock([this](const QMimeData* data) {
        m_calcTextView->insertText(CalculatorPasteboard::sanitizePasteboardString(data->text()));
    });

    connect(m_calcTextStorage, &QTextDocument::contentsChange, this,
            &CalculatorView::textStorageWillProcessEditing);
    connect(documentLayout, &QAbstractTextDocumentLayout::update, this,
            &CalculatorView::_scheduleResultViewsUpdate);
    connect(documentLayout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CalculatorView::_scheduleResultViewsUpdate);

    // The separator.
    m_resultsSeparatorView = new DraggableLineView(m_calcTextView->viewport());
    m_resultsSeparatorView->setHorizontal(false);
    m_resultsSeparatorView->setLineWidth(1.0);
    m_resultsSeparatorView->setAutoHide(true);
    m_resultsSeparatorView->draggableLineEntered = [this] {
        m_calcTextView->setDisableMouseEvents(true);
    };
    m_resultsSeparatorView->draggableLineStartDragging = [this] {
        m_calcTextView->setEditable(false);
        m_calcTextView->setSelectable(false);
    };
    m_resultsSeparatorView->draggableLineDraggedToLocation = [this](QPointF p) {
        setResultPaneWidth(_contentSizeInScrollView().width() -
                           (p.x() + m_resultsSeparatorView->width() * 0.5));
    };
    m_resultsSeparatorView->draggableLineEndDragging = [this] {
        m_calcTextView->setEditable(true);
        m_calcTextView->setSelectable(true);
    };
    m_resultsSeparatorView->draggableLineExited = [this] {
        m_calcTextView->setDisableMouseEvents(false);
    };

    connect(m_calcTextView, &CalculatorTextView::frameChanged, this,
            &CalculatorView::_textViewFrameUpdated);
    connect(m_calcTextView, &CalculatorTextView::scrolled, this, [this, documentLayout] {
        documentLayout->setAnchorY(m_calcTextView->verticalScrollBar()->value());
        _updateRulers();
        _updateVisibleResults();
    });
    // Lines above the screen measured taller than first thought push nothing on screen away.
    connect(documentLayout, &CalculatorDocumentLayout::contentAboveAnchorResized, this,
            [this](double delta) {
                QScrollBar* bar = m_calcTextView->verticalScrollBar();
                bar->setValue(bar->value() + int(std::lround(delta)));
            });

    m_restoreSelectionTimer.setSingleShot(true);
    m_restoreSelectionTimer.setInterval(0);
    connect(&m_restoreSelectionTimer, &QTimer::timeout, this,
            &CalculatorView::_applySavedSelectedRange);

    setResultPaneWidth(200.0);
    setMaximumFractionDigits(2);
    setKaloPalette(nullptr);
    setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 26));
    setTextContainerInset(QSizeF(5, 5));
}

CalculatorView::~CalculatorView()
{
    // The document goes with the text view; nothing may reach this view while it does.
    disconnect(m_calcTextStorage, nullptr, this, nullptr);
    disconnect(m_calcTextStorage->documentLayout(), nullptr, this, nullptr);
}

QAbstractScrollArea* CalculatorView::scrollView() const
{
    return m_calcTextView;
}

const QLocale& CalculatorView::locale() const
{
    return m_resultViewController->locale();
}

void CalculatorView::setLocale(const QLocale& locale)
{
    m_resultViewController->setLocale(locale);
    // Which characters make a number, and so where the spacing goes, depends on the locale.
    m_textFormatter->setLocale(locale);
    m_textFormatter->formatAttributedString(m_calcTextStorage, 0, m_textLength);
}

void CalculatorView::setKaloPalette(const KaloPalette* palette)
{
    m_resultViewController->setKaloPalette(palette);
    m_colors.follow(palette, this, [this] { _applyColors(); });
}

void CalculatorView::_applyColors()
{
    QPalette palette = m_calcTextView->palette();
    palette.setColor(QPalette::Base, m_colors.color(KaloPalette::TextBackground));
    palette.setColor(QPalette::Text, m_colors.color(KaloPalette::Text));
    m_calcTextView->setPalette(palette);
    m_resultsSeparatorView->setColor(m_colors.color(KaloPalette::ColumnSeparator));
    if (m_textFormatter->textColor() == m_colors.color(KaloPalette::Text))
        return;
    m_textFormatter->setTextColor(m_colors.color(KaloPalette::Text));
    m_textFormatter->formatAttributedString(m_calcTextStorage, 0, m_textLength);
}

bool CalculatorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calcTextView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier &&
            focusResultAtCursor())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CalculatorView::focusResultAtCursor()
{
    const int cursorRow = m_calcTextView->textCursor().blockNumber();
    if (m_resultViewController->resultAt(cursorRow)) {
        m_calcTextView->ensureCursorVisible();
        // The results of the lines now in sight, before the next paint would place them.
        _updateVisibleResults();
    }
    const auto shows = [](const NumberMomentaryButton* result) {
        return result && !result->text().isEmpty();
    };
    NumberMomentaryButton* target = m_resultViewController->resultViewAt(cursorRow);
    if (!shows(target)) {
        target = nullptr;
        const QRect sight = m_calcTextView->viewport()->rect();
        for (const std::int64_t row : m_resultViewController->shownRows()) {
            NumberMomentaryButton* result = m_resultViewController->resultViewAt(row);
            if (shows(result) && sight.contains(result->geometry().center())) {
                target = result;
                break;
            }
        }
    }
    if (!target)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

void CalculatorView::_scrollResultIntoView(const NumberMomentaryButton* result)
{
    const QRect frame = result->geometry();
    const QRect sight = m_calcTextView->viewport()->rect();
    QScrollBar* bar = m_calcTextView->verticalScrollBar();
    if (frame.top() < sight.top())
        bar->setValue(bar->value() + frame.top() - sight.top());
    else if (frame.bottom() > sight.bottom())
        bar->setValue(bar->value() + frame.bottom() - sight.bottom());
}

std::optional<QString> CalculatorView::resultStringAtCursor() const
{
    const int row = m_calcTextView->textCursor().blockNumber();
    return m_resultViewController->stringResultAtIndex(row);
}

void CalculatorView::_withoutHookOrUndo(const std::function<void()>& change)
{
    // Styling is no edit of the text: it neither runs the edit hook nor enters the undo
    // history (turning undo off and on empties the history, so this is kept for changes of
    // font size and inset, which hosts make when they set up the editor).
    m_inFormatChange = true;
    m_calcTextStorage->setUndoRedoEnabled(false);
    change();
    m_calcTextStorage->setUndoRedoEnabled(true);
    m_inFormatChange = false;
}

void CalculatorView::_replaceWholeText(const QString& text)
{
    QTextCursor cursor(m_calcTextStorage);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(m_textFormatter->paragraphStyle());
    cursor.setBlockCharFormat(QTextCharFormat());
    OperatorSymbols::insertText(cursor, text);
    cursor.endEditBlock();
}

void CalculatorView::setText(const QString& text)
{
    m_calcTextStorage->setUndoRedoEnabled(false);
    _replaceWholeText(text);
    m_calcTextStorage->setUndoRedoEnabled(true);
    m_calcTextView->breakUndoCoalescing();
}

void CalculatorView::replaceText(const QString& text)
{
    m_calcTextView->breakUndoCoalescing();
    _replaceWholeText(text);
    m_calcTextView->breakUndoCoalescing();
    setCursorLocation(0);
}

std::int32_t CalculatorView::cursorLocation() const
{
    return std::int32_t(m_calcTextView->textCursor().selectionEnd());
}

void CalculatorView::setCursorLocation(std::int32_t location)
{
    m_restoreSelectionTimer.stop();
    // The cancelled restore would have allowed scrolling again.
    m_calcTextView->setDisableTextScrolling(false);
    location = std::clamp<std::int32_t>(location, 0, m_textLength);
    QTextCursor cursor = m_calcTextView->textCursor();
    cursor.setPosition(location);
    m_calcTextView->setTextCursor(cursor);
    m_calcTextView->scrollRangeToVisible(location, 0);
}

void CalculatorView::keepSelectionAfterChange()
{
    m_restoreSelectionTimer.stop();
    m_calcTextView->setDisableTextScrolling(false);
}

QSizeF CalculatorView::_contentSizeInScrollView() const
{
    return QSizeF(m_calcTextView->contentWidth(), m_calcTextView->viewport()->height());
}

void CalculatorView::setResultPaneWidth(double width)
{
    const double lower = m_resultViewController->minimalWidth();
    const double upper = _contentSizeInScrollView().width() - 200;
    const double clamped = std::max(lower, std::min(upper, width));
    if (clamped == m_resultPaneWidth)
        return;
    m_resultPaneWidth = clamped;
    _updateRulers();
    _updateCalcTextContainer();
    m_resultViewController->setResultPaneWidth(clamped);
    m_calcTextView->setResultPaneWidth(clamped);
}

void CalculatorView::setTextContainerInset(const QSizeF& inset)
{
    m_textContainerInset = inset;
    QTextFrameFormat format = m_calcTextStorage->rootFrame()->frameFormat();
    if (format.leftMargin() != inset.width() || format.rightMargin() != inset.width() ||
        format.topMargin() != inset.height() || format.bottomMargin() != inset.height()) {
        format.setLeftMargin(inset.width());
        format.setRightMargin(inset.width());
        format.setTopMargin(inset.height());
        format.setBottomMargin(inset.height());
        _withoutHookOrUndo([&] { m_calcTextStorage->rootFrame()->setFrameFormat(format); });
    }
    _updateCalcTextContainer();
}

void CalculatorView::setResultRightOffset(double offset)
{
    m_resultRightOffset = offset;
    m_resultViewController->setResultRightOffset(offset);
    setResultPaneWidth(m_resultPaneWidth);
}

void CalculatorView::setFont(const QFont& font)
{
    m_font = font;
    m_textFormatter->setFont(font);
    m_calcTextStorage->setDefaultFont(font);
    // The document relays itself out in the new font, restyled as it goes.
    _applyParagraphStyle();
    m_resultViewController->setFont(font);
    setResultPaneWidth(m_resultPaneWidth);
}

void CalculatorView::_applyParagraphStyle()
{
    const QTextBlockFormat& style = m_textFormatter->paragraphStyle();
    bool allStyled = true;
    for (QTextBlock block = m_calcTextStorage->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().bottomMargin() != style.bottomMargin()) {
            allStyled = false;
            break;
        }
    }
    if (allStyled)
        return;
    _withoutHookOrUndo([&] {
        QTextCursor cursor(m_calcTextStorage);
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(style);
    });
}

void CalculatorView::setMaximumFractionDigits(std::int32_t digits)
{
    m_maximumFractionDigits = digits;
    m_resultViewController->setMaximumFractionDigits(digits);
    setResultPaneWidth(m_resultPaneWidth);
}

bool CalculatorView::isEditable() const
{
    return m_calcTextView->isEditable();
}

void CalculatorView::setEditable(bool editable)
{
    m_calcTextView->setEditable(editable);
    m_calcTextView->setSelectable(editable);
    m_resultsSeparatorView->setEnabled(editable);
}

void CalculatorView::setParagraphSpacingK(float k)
{
    m_textFormatter->setParagraphSpacingK(k);
}

void CalculatorView::_updateCalcTextContainer()
{
    const double inset = m_textContainerInset.width();
    const double containerWidth =
        _contentSizeInScrollView().width() - 2 * inset - m_resultPaneWidth;
    // A view narrower than the column and the insets still wraps the text to one pixel
    // rather than not at all.
    const int textWidth = int(std::max(1.0, containerWidth) + 2 * inset);
    if (textWidth != m_calcTextView->lineWrapColumnOrWidth())
        m_calcTextView->setLineWrapColumnOrWidth(textWidth);
}

void CalculatorView::_updateRulers()
{
    const QSizeF content = _contentSizeInScrollView();
    m_resultsSeparatorView->setGeometry(qRound(content.width() - m_resultPaneWidth - 5), 0, 10,
                                        int(content.height()));
}

void CalculatorView::_textViewFrameUpdated()
{
    m_resultViewController->setContainerWidth(_contentSizeInScrollView().width());
    _updateRulers();
    _updateCalcTextContainer();
    _scheduleResultViewsUpdate();
}

void CalculatorView::_updateText(int position, int charsRemoved, int charsAdded)
{
    const int documentLength = m_calcTextStorage->characterCount() - 1;
    const int oldLength = m_textLength;
    m_textLength = documentLength;
    m_textIsCurrent = false;
    const int from = std::clamp(position, 0, oldLength);
    const int removed = std::clamp(charsRemoved, 0, oldLength - from);
    const int added = std::clamp(charsAdded, 0, std::max(0, documentLength - from));
    // A change reported over the final paragraph separator does not add up: read it all.
    if (oldLength - removed + added != documentLength) {
        m_documentText =
            DocumentText(OperatorSymbols::plainText(m_calcTextStorage, 0, documentLength));
        return;
    }
    m_documentText.replace(from, removed,
                           OperatorSymbols::plainText(m_calcTextStorage, from, added));
}

const QString& CalculatorView::text() const
{
    if (!m_textIsCurrent) {
        m_text = m_documentText.toString();
        m_textIsCurrent = true;
    }
    return m_text;
}

void CalculatorView::textStorageWillProcessEditing(int position, int charsRemoved, int charsAdded)
{
    if (m_inFormatChange)
        return;
    // Most of the text going at once is worth keeping: the text before this edit is the one
    // kept up to date with every edit so far.
    const int oldLength = m_textLength;
    const int removed = std::clamp(charsRemoved, 0, oldLength - std::clamp(position, 0, oldLength));
    if (removed > 1 && removed * 2 > oldLength)
        emit mostOfTextReplaced(text());
    _updateText(position, charsRemoved, charsAdded);
    const int added = std::clamp(charsAdded, 0, std::max(0, m_textLength - position));

    m_resultViewController->setResultsCount(m_calcLayoutManager->paragraphCount());
    m_savedSelectedRange = {std::uint64_t(position + added), 0};
    m_calcTextView->setDisableTextScrolling(true);
    m_restoreSelectionTimer.start();
    emit textChanged();
}

void CalculatorView::_applySavedSelectedRange()
{
    m_calcTextView->setDisableTextScrolling(false);
    const int length = m_textLength;
    const int start = std::clamp(int(m_savedSelectedRange.location), 0, length);
    const int end =
        std::clamp(int(m_savedSelectedRange.location + m_savedSelectedRange.length), start, length);
    QTextCursor cursor = m_calcTextView->textCursor();
    if (cursor.anchor() != start || cursor.position() != end) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m_calcTextView->setTextCursor(cursor);
    }
    m_calcTextView->scrollRangeToVisible(start, end - start);
    m_calcTextView->viewport()->update();
}

void CalculatorView::calcLayoutManagerParagraphFrameUpdated(double baseline,
                                                            std::uint64_t paragraphIndex)
{
    m_resultViewController->setBaselineY(baseline + m_textContainerInset.height(),
                                         std::int64_t(paragraphIndex));
}

void CalculatorView::_scheduleResultViewsUpdate()
{
    // After the layout, before the paint: a queued call runs ahead of the low-priority
    // repaint request, so results move in the same frame as their lines.
    if (m_resultViewsUpdatePending)
        return;
    m_resultViewsUpdatePending = true;
    QMetaObject::invokeMethod(this, &CalculatorView::_updateVisibleResults, Qt::QueuedConnection);
}

void CalculatorView::_updateVisibleResults()
{
    m_resultViewsUpdatePending = false;
    const double top = m_calcTextView->verticalScrollBar()->value();
    const double bottom = top + m_calcTextView->viewport()->height();
    m_resultViewController->setVerticalOffset(top);
    const auto [first, last] = m_calcLayoutManager->reportParagraphFrames(top, bottom);
    m_resultViewController->setVisibleRange(first, last);
}

QString CalculatorView::_stringForPasteboard() const
{
    const QTextCursor cursor = m_calcTextView->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    return CalculatorPasteboard::stringForPasteboardWithSelectedRange(
        text(), {std::uint64_t(start), std::uint64_t(end - start)},
        m_resultViewController->stringResultsArray());
}
