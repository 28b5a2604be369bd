// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindBar.h"

#include "CalculatorTextView.h"
#include "CalculatorView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace
{

// Past this many, highlighting would cost more than it shows; the count stays exact.
constexpr int maximumHighlights = 5000;

} // namespace

// The child widgets are created without a parent; adding them to the layout gives them this bar as
// parent, which then owns them.
FindBar::FindBar(CalculatorView* view, QWidget* parent)
    : QWidget(parent), m_view(view), m_field(new QLineEdit), m_matchCase(new QCheckBox),
      m_count(new QLabel), m_previous(new QToolButton), m_next(new QToolButton),
      m_close(new QToolButton)
{
    m_field->setPlaceholderText(tr("Find"));
    m_field->setAccessibleName(tr("Find"));
    m_field->setClearButtonEnabled(true);
    // Lets eventFilter see Escape and Return before the field handles them.
    m_field->installEventFilter(this);
    m_matchCase->setText(tr("Match case"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_previous->setAccessibleName(tr("Previous match"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match (F3)"));
    m_next->setAccessibleName(tr("Next match"));
    m_close->setText(QStringLiteral("×"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close (Escape)"));
    m_close->setAccessibleName(tr("Close the find bar"));

    // Room for the longest count, so that the bar does not jump while stepping.
    const QFontMetrics metrics = m_count->fontMetrics();
    m_count->setMinimumWidth(std::max(metrics.horizontalAdvance(tr("%1 of %2").arg(9999).arg(9999)),
                                      metrics.horizontalAdvance(tr("No matches"))));
    m_count->setAlignment(Qt::AlignCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_count);
    layout->addWidget(m_close);

    // QLineEdit::textChanged also fires for setText, so setSearchedText and open search through
    // here, even while the bar is hidden.
    connect(m_field, &QLineEdit::textChanged, this, [this] { _search(true); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { _search(true); });
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_close, &QToolButton::clicked, this, &FindBar::close);
    // Matches move with the text while the bar is open; the cursor stays where the user types.
    connect(m_view, &CalculatorView::textChanged, this, [this] {
        // While the bar is hidden the matches may go stale; open and _find search again before
        // they are used.
        if (isVisible())
            _search(false);
    });
    // An explicit hide keeps the bar closed when its parent is shown.
    hide();
}

QString FindBar::searchedText() const
{
    return m_field->text();
}

// Setting the text already in the field emits no signal and therefore starts no search.
void FindBar::setSearchedText(const QString& text)
{
    m_field->setText(text);
}

bool FindBar::matchCase() const
{
    return m_matchCase->isChecked();
}

void FindBar::setMatchCase(bool matchCase)
{
    m_matchCase->setChecked(matchCase);
}

void FindBar::open()
{
    const QString selected = m_view->calcTextView()->textCursor().selectedText();
    // The display symbols are the document's own; the view's text() holds their ASCII.
    const int start = m_view->calcTextView()->textCursor().selectionStart();
    // selectedText() puts U+2029 where a selection crosses lines; such a selection is passed over
    // and the field keeps its last text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        m_field->setText(m_view->text().mid(start, selected.size()));
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    // Needed even after setText: with unchanged text no signal came, and the document may have
    // been edited while the bar was hidden.
    _search(true);
}

void FindBar::close()
{
    hide();
    // Only the highlights are removed; m_matches stays until the next _search rebuilds it.
    m_view->calcTextView()->setExtraSelections({});
    m_view->calcTextView()->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    _find(1);
}

void FindBar::findPrevious()
{
    _find(-1);
}

// On a closed bar with a search text, _search first settles on a match and _step moves on from it.
// With matches at 4, 10 and 20 and the one at 10 still selected, F3 goes to 20.
void FindBar::_find(int direction)
{
    if (!isVisible()) {
        // With nothing to look for, the bar is only opened and no step is taken.
        if (m_field->text().isEmpty()) {
            open();
            return;
        }
        show();
        _search(true);
    }
    _step(direction);
}

// Returning true consumes the key, so neither the field nor a parent widget acts on it.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Key_Enter is the one on the keypad. Shift turns the step backwards.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            _step(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::_search(bool selectCurrent)
{
    m_matches.clear();
    m_current = -1;
    const QString needle = m_field->text();
    // An empty field skips the search but still reaches _highlight and _showCount, which then
    // clear the old highlights and the count.
    if (!needle.isEmpty()) {
        const QString& text = m_view->text();
        const Qt::CaseSensitivity sensitivity =
            m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // Resuming after the end of a match keeps matches from overlapping: "aa" in "aaaa" is
        // found at 0 and 2, not at 1. The positions come out ascending, as lower_bound below
        // requires.
        for (qsizetype at = text.indexOf(needle, 0, sensitivity); at >= 0;
             at = text.indexOf(needle, at + needle.size(), sensitivity))
            m_matches.append(int(at));
    }
    // The first match from where the current selection begins, as the user reads on.
    const int from = m_view->calcTextView()->textCursor().selectionStart();
    if (!m_matches.isEmpty()) {
        // With matches at 4, 10 and 20, a selection starting at 5 or 10 gives index 1, and one at
        // 21 wraps to 0. Counting from the selection's start lets a growing search text keep its
        // place: with "to" selected at 10, typing "tot" can still match at 10.
        const auto next = std::lower_bound(m_matches.cbegin(), m_matches.cend(), from);
        m_current = next == m_matches.cend() ? 0 : int(next - m_matches.cbegin());
        if (selectCurrent)
            _select(m_current);
    }
    // Has to follow _select, because it leaves out the match that is selected at that moment.
    _highlight();
    _showCount();
}

void FindBar::_step(int direction)
{
    // Also keeps the remainder below from dividing by zero.
    if (m_matches.isEmpty())
        return;
    const int count = int(m_matches.size());
    // Adding count keeps the remainder from going negative: with 3 matches, back from 0 is (0 - 1
    // + 3) % 3 = 2, and forward from 2 is 0.
    m_current = m_current < 0 ? 0 : (m_current + direction + count) % count;
    _select(m_current);
    _highlight();
    _showCount();
}

// The index must be valid for m_matches; both callers check that the list is not empty.
void FindBar::_select(int index)
{
    CalculatorTextView* textView = m_view->calcTextView();
    QTextCursor cursor = textView->textCursor();
    // Offsets found in text() serve directly as document positions, which holds only while the two
    // correspond character for character.
    cursor.setPosition(m_matches[index]);
    cursor.setPosition(m_matches[index] + int(m_field->text().size()), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection shows only once it is set back.
    textView->setTextCursor(cursor);
    textView->ensureCursorVisible();
}

void FindBar::_highlight()
{
    QList<QTextEdit::ExtraSelection> selections;
    const int length = int(m_field->text().size());
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 120));
    // Matches past the limit get no highlight but remain in m_matches, so stepping still reaches
    // them.
    const int count = std::min(int(m_matches.size()), maximumHighlights);
    const QTextCursor selected = m_view->calcTextView()->textCursor();
    selections.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The selected match shows as the selection.
        if (m_matches[i] == selected.selectionStart() &&
            m_matches[i] + length == selected.selectionEnd())
            continue;
        // A separate cursor on the document marks the range, so the user's own cursor does not
        // move.
        QTextEdit::ExtraSelection selection{QTextCursor(m_view->calcTextStorage()), format};
        selection.cursor.setPosition(m_matches[i]);
        selection.cursor.setPosition(m_matches[i] + length, QTextCursor::KeepAnchor);
        selections.append(selection);
    }
    // Replaces the earlier highlights as a whole; an empty list removes them.
    m_view->calcTextView()->setExtraSelections(selections);
}

// An empty field shows nothing rather than "No matches". The index counts from 0 and the display
// from 1, so index 0 among 12 reads "1 of 12".
void FindBar::_showCount()
{
    if (m_field->text().isEmpty())
        m_count->clear();
    else if (m_matches.isEmpty())
        m_count->setText(tr("No matches"));
    else
        m_count->setText(tr("%1 of %2").arg(m_current + 1).arg(m_matches.size()));
}
