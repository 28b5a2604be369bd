// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class CalculatorView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// Find in the calculator's text: a bar below it with the searched text, match case, the
// count and next and previous. Every match is highlighted, the current one selected in the
// text. The text is searched as it is kept, with "*", "-" and "/", so that searching "*" finds
// the × shown for it. Escape closes the bar and puts the cursor back in the text at the match.
class FindBar final : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(CalculatorView* view, QWidget* parent = nullptr);

    // Shows the bar with the field focused and its text selected; a selection of one line in
    // the text becomes the searched text.
    void open();
    // Hides the bar and hands the focus back to the text, the current match selected.
    void close();
    // The next or previous match after the cursor, wrapping at the ends; opens the bar when it
    // is closed and has nothing to find.
    void findNext();
    void findPrevious();

    QString searchedText() const;
    void setSearchedText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool matchCase);
    // Where the matches start, in order; the current one's index, -1 when there is none.
    const QList<int>& matches() const { return m_matches; }
    int currentMatch() const { return m_current; }
    QLabel* countLabel() const { return m_count; }
    QLineEdit* field() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Finds every match anew; the current one is the first from the cursor on, selected in
    // the text when `selectCurrent`.
    void _search(bool selectCurrent);
    // Opens the bar on the last search, then steps.
    void _find(int direction);
    void _step(int direction);
    void _select(int index);
    void _highlight();
    void _showCount();

    CalculatorView* m_view;
    QLineEdit* m_field;
    QCheckBox* m_matchCase;
    QLabel* m_count;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_close;
    QList<int> m_matches;
    int m_current = -1;
};
