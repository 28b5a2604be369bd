// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocumentEditor.h"

#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <optional>

class KaloWidget;

// The running mode's calculator as the autosave controller sees it. The widget must outlive
// the autosave's use of it: both live as long as the application.
//
// A long text goes into the view a slice at a time, one slice per turn of the event loop, so
// that a large document never holds the event loop for long: the window paints, takes typing,
// and closing it or a quit signal is handled at any moment of the load. Until the last slice is
// in, this editor answers for the whole text (what the view holds, edits included, and the rest)
// and for a cursor not yet in the view, so that a save in the meantime writes the whole
// document, never the part that is in the view. Typing during a load cannot be undone: the
// slices must never be on the undo stack, and Qt only keeps them off by keeping no stack.
class KaloWidgetDocumentEditor final : public DocumentEditor
{
public:
    explicit KaloWidgetDocumentEditor(KaloWidget& widget);
    ~KaloWidgetDocumentEditor() override;
    KaloWidgetDocumentEditor(const KaloWidgetDocumentEditor&) = delete;
    KaloWidgetDocumentEditor& operator=(const KaloWidgetDocumentEditor&) = delete;

    QString text() const override;
    void setText(const QString& text) override;
    void replaceText(const QString& text) override;
    std::int32_t maximumFractionDigits() const override;
    void setMaximumFractionDigits(std::int32_t digits) override;
    std::int32_t cursorLocation() const override;
    void setCursorLocation(std::int32_t location) override;
    double resultPaneWidth() const override;
    void setResultPaneWidth(double width) override;
    // The view's font: the mode's font once the settings are applied, its own default before.
    double fontSize() const override;
    void setTextReplacedHandler(TextReplacedHandler handler) override;

    // Slices of the last setText are still to go into the view.
    bool isLoading() const { return !m_loadingText.isEmpty(); }
    // A slice is going into the view: its changes are no edit of the document.
    bool isAppendingSlice() const { return m_appendingSlice; }
    // UTF-16 code units a slice holds at most, ending after a line where one does.
    void setSliceLength(qsizetype length) { m_sliceLength = length; }

private:
    void _appendSlice();
    void _appendRest();
    void _endLoading();
    // Where the slice from `from` ends: before a line break, so that what the view holds ends
    // with a whole line, and typing at its end goes where it shows.
    qsizetype _sliceEnd(qsizetype from) const;
    // The stored cursor is still to be placed: it lies beyond the view's text, and the user has
    // neither moved the view's cursor nor typed since the load began.
    bool _cursorStillAwaited() const;

    KaloWidget& m_widget;
    QMetaObject::Connection m_textReplaced;
    QTimer m_sliceTimer;
    // About a tenth of a second of styling and layout each, on a busy machine.
    qsizetype m_sliceLength = 8192;
    // The whole text of a load in progress, and how much of it went into the view.
    QString m_loadingText;
    qsizetype m_loaded = 0;
    // The view asked the engine for its text when it held this much of the load: a run per
    // slice would read the growing text over and over.
    qsizetype m_loadedAtLastRun = 0;
    bool m_appendingSlice = false;
    // A cursor location beyond the loaded part, and where the view's cursor was left meanwhile.
    std::optional<std::int32_t> m_awaitedCursorLocation;
    std::int32_t m_viewCursorWhileAwaiting = 0;
    // The document's size after the load's own last change: another size means the user typed.
    int m_characterCountAfterSlice = 0;
};
