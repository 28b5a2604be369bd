// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorTextView.h"

#include "OperatorSymbols.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

CalculatorTextView::CalculatorTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setUndoRedoEnabled(true);
    viewport()->setMouseTracking(true);
}

int CalculatorTextView::contentWidth() const
{
    // A style whose scroll bars float over the content takes no room for them.
    const QScrollBar* bar = verticalScrollBar();
    const bool floating = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar);
    return std::max(0, contentsRect().width() - (floating ? 0 : bar->sizeHint().width()));
}

void CalculatorTextView::setEditable(bool editable)
{
    m_editable = editable;
    _updateInteraction();
}

bool CalculatorTextView::isSelectable() const
{
    return m_selectable;
}

void CalculatorTextView::setSelectable(bool selectable)
{
    m_selectable = selectable;
    _updateInteraction();
}

void CalculatorTextView::_updateInteraction()
{
    // The text edit reads "read-only" from its interaction flags, so both are set together.
    setReadOnly(!m_editable);
    if (!m_selectable)
        setTextInteractionFlags(Qt::NoTextInteraction);
    else if (!m_editable)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CalculatorTextView::breakUndoCoalescing()
{
    m_typingEnd = -1;
    m_typingUndoSteps = -1;
}

void CalculatorTextView::_beginTypingEdit(QTextCursor& cursor) const
{
    // Typing that goes on where the last typed text ended, with nothing done in between, joins
    // that text's undo step.
    const bool goesOn = !cursor.hasSelection() && cursor.position() == m_typingEnd &&
                        document()->availableUndoSteps() == m_typingUndoSteps;
    if (goesOn)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
}

void CalculatorTextView::_insertTyped(const QString& text)
{
    QTextCursor cursor = textCursor();
    _beginTypingEdit(cursor);
    OperatorSymbols::insertText(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    m_typingEnd = cursor.position();
    m_typingUndoSteps = document()->availableUndoSteps();
    ensureCursorVisible();
}

void CalculatorTextView::insertText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    OperatorSymbols::insertText(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    breakUndoCoalescing();
    ensureCursorVisible();
}

void CalculatorTextView::insertNewline()
{
    QTextCursor cursor = textCursor();
    // The line break ends the line's undo step; what is typed next starts a new one.
    _beginTypingEdit(cursor);
    cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
    breakUndoCoalescing();
    ensureCursorVisible();
}

void CalculatorTextView::scrollRangeToVisible(int location, int length)
{
    if (m_disableTextScrolling)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, location + length, document()->characterCount() - 1));
    const QRect rect = cursorRect(cursor);
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() > viewport()->height())
        bar->setValue(bar->value() + rect.bottom() - viewport()->height());
}

void CalculatorTextView::keyPressEvent(QKeyEvent* event)
{
    // Tab is a character here: Ctrl+Tab leaves the text, to the results and the buttons
    // around it, as in the desktop's other multi-line fields.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        const bool forward =
            event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
        QAbstractScrollArea::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    if (isReadOnly())
        return QTextEdit::keyPressEvent(event);
    // Shift+Return as well: every line of the calculator is a paragraph of its own.
    if (event == QKeySequence::InsertParagraphSeparator ||
        event == QKeySequence::InsertLineSeparator) {
        insertNewline();
        event->accept();
        return;
    }
    // Ctrl+Y redoes as well, wherever the platform's redo key is Ctrl+Shift+Z alone.
    if (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier) {
        breakUndoCoalescing();
        redo();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t')) {
        _insertTyped(text);
        event->accept();
        return;
    }
    // Anything but typing (deleting, moving the cursor) ends the typing's undo step.
    breakUndoCoalescing();
    QTextEdit::keyPressEvent(event);
}

void CalculatorTextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || !OperatorSymbols::containsOperator(event->commitString()))
        return QTextEdit::inputMethodEvent(event);
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&rest);
    _insertTyped(event->commitString());
    event->accept();
}

void CalculatorTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_disableMouseEvents)
        return;
    if (event->buttons() == Qt::NoButton) {
        const bool overResults = event->position().x() > contentWidth() - m_resultPaneWidth;
        const bool textCursor = !overResults && (isEditable() || m_selectable);
        viewport()->setCursor(textCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
        if (overResults)
            return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void CalculatorTextView::mousePressEvent(QMouseEvent* event)
{
    breakUndoCoalescing();
    QTextEdit::mousePressEvent(event);
}

void CalculatorTextView::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    emit frameChanged();
}

void CalculatorTextView::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    emit scrolled();
}

QMimeData* CalculatorTextView::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    if (m_writeToPasteboard) {
        m_writeToPasteboard(data);
    } else {
        const QTextCursor cursor = textCursor();
        data->setText(OperatorSymbols::plainText(document(), cursor.selectionStart(),
                                                 cursor.selectionEnd() - cursor.selectionStart()));
    }
    return data;
}

// Plain text only: QMimeData::hasText() also answers for a list of addresses, and a file dropped
// from a file manager would then type its "file://" address into the calculation.
static bool hasPlainText(const QMimeData* source)
{
    return source->hasFormat(QStringLiteral("text/plain"));
}

bool CalculatorTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return hasPlainText(source);
}

void CalculatorTextView::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !hasPlainText(source))
        return;
    if (m_readFromPasteboard)
        m_readFromPasteboard(source);
    else
        insertText(source->text());
}
