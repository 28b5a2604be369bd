// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalculatorLayoutManager.h"
#include "DocumentText.h"
#include "KaloPalette.h"
#include "Paragraph.h"
#include "TextFormatter.h"

#include <QFont>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CalculatorTextView;
class DraggableLineView;
class NumberMomentaryButton;
class QAbstractScrollArea;
class QTextDocument;
class ResultViewController;

// The calculator editor: the text view with its styling, one result per line in a column at
// the right, and the draggable separator between the two. Every edit restyles the lines it
// touches, adjusts the number of results, puts the cursor at the end of the edited text once
// the edit is laid out, and announces the change with textChanged.
class CalculatorView : public QWidget, public CalculatorLayoutManagerDelegate
{
    Q_OBJECT
public:
    explicit CalculatorView(QWidget* parent = nullptr);
    ~CalculatorView() override;

    // The text with "*", "-" and "/" as typed and "\n" between lines.
    const QString& text() const;
    // The same in pieces, kept up to date at every edit by copying the piece it touches: what
    // the engine takes at every keystroke, where text() would copy the whole document.
    const DocumentText& documentText() const { return m_documentText; }
    // Replaces the whole text; the replacement cannot be undone and the undo history is
    // emptied.
    void setText(const QString& text);
    // Replaces the whole text as one edit that undo takes back, the cursor at the start.
    void replaceText(const QString& text);
    std::int32_t cursorLocation() const;
    void setCursorLocation(std::int32_t location);
    // The change just made to the text was made for the user, not by them: the selection stays
    // where it is instead of going to the change's end.
    void keepSelectionAfterChange();
    double resultPaneWidth() const { return m_resultPaneWidth; }
    // Clamped between the narrowest column and the content width less 200.
    void setResultPaneWidth(double width);
    std::int32_t maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(std::int32_t digits);
    // The font of the text and of the results (hides QWidget::font on purpose: this is the
    // calculator's font, not the widget's).
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    const QSizeF& textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const QSizeF& inset);
    double resultRightOffset() const { return m_resultRightOffset; }
    void setResultRightOffset(double offset);
    bool isEditable() const;
    void setEditable(bool editable);
    // Takes effect at the next setFont.
    void setParagraphSpacingK(float k);
    // Results are formatted in this locale; the system's unless set.
    const QLocale& locale() const;
    void setLocale(const QLocale& locale);
    // The text, the results and the separator take their colours from the palette, the light
    // ones without one.
    void setKaloPalette(const KaloPalette* palette);
    // The copy form of the result of the line that holds the cursor; none when that line has
    // no result.
    std::optional<QString> resultStringAtCursor() const;
    // Ctrl+Tab from the text: the keyboard goes to the result of the cursor's line, scrolled
    // into sight, or to the first result in sight; false when no result shows.
    bool focusResultAtCursor();

    QAbstractScrollArea* scrollView() const;
    ResultViewController* resultViewController() const { return m_resultViewController.get(); }
    DraggableLineView* resultsSeparatorView() const { return m_resultsSeparatorView; }
    CalculatorTextView* calcTextView() const { return m_calcTextView; }
    QTextDocument* calcTextStorage() const { return m_calcTextStorage; }
    CalculatorLayoutManager* calcLayoutManager() const { return m_calcLayoutManager.get(); }
    TextFormatter* textFormatter() const { return m_textFormatter.get(); }
    const Paragraph::Range& savedSelectedRange() const { return m_savedSelectedRange; }

    void calcLayoutManagerParagraphFrameUpdated(double baseline,
                                                std::uint64_t paragraphIndex) override;

signals:
    // At the end of every edit of the text, once the edited lines are restyled.
    void textChanged();
    // An edit removed most of the text at once (everything selected and typed over, pasted
    // over or cut, a replacement); `before` is the whole text as it stood.
    void mostOfTextReplaced(const QString& before);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _scrollResultIntoView(const NumberMomentaryButton* result);
    // The whole text replaced in one edit, in the paragraph style, Kalo's symbols drawn.
    void _replaceWholeText(const QString& text);
    void textStorageWillProcessEditing(int position, int charsRemoved, int charsAdded);
    void _updateText(int position, int charsRemoved, int charsAdded);
    void _applySavedSelectedRange();
    QSizeF _contentSizeInScrollView() const;
    void _updateCalcTextContainer();
    void _updateRulers();
    void _textViewFrameUpdated();
    void _scheduleResultViewsUpdate();
    void _updateVisibleResults();
    void _applyParagraphStyle();
    void _applyColors();
    void _withoutHookOrUndo(const std::function<void()>& change);
    QString _stringForPasteboard() const;

    DocumentText m_documentText;
    // The text in one string, made when it is asked for after a change.
    mutable QString m_text;
    mutable bool m_textIsCurrent = true;
    int m_textLength = 0;
    double m_resultPaneWidth = 0;
    std::int32_t m_maximumFractionDigits = 0;
    QFont m_font;
    QSizeF m_textContainerInset;
    double m_resultRightOffset = 0;

    CalculatorTextView* m_calcTextView = nullptr;
    QTextDocument* m_calcTextStorage = nullptr;
    std::unique_ptr<CalculatorLayoutManager> m_calcLayoutManager;
    std::unique_ptr<ResultViewController> m_resultViewController;
    DraggableLineView* m_resultsSeparatorView = nullptr;
    std::unique_ptr<TextFormatter> m_textFormatter;
    KaloPaletteLink m_colors;

    Paragraph::Range m_savedSelectedRange;
    QTimer m_restoreSelectionTimer;
    bool m_inFormatChange = false;
    bool m_resultViewsUpdatePending = false;
};
