// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalcDoc.h"
#include "DocumentEditor.h"
#include "EmergencyCopies.h"
#include "SingleCalculatorStorage.h"
#include "SnapshotStore.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

// Moves the current document between its file and the running mode's editor: loads it at
// start, polls the editor every five seconds and saves when its text or precision changed,
// and saves a last time, with the cursor location, at stop. The width of the result column is
// kept in em, units of the editor's font size, so that it scales with the font.
//
// Earlier versions of the text go to the snapshot store beside "current": the text loaded at
// start, the text saved once the newest version is ten minutes old, and the text an edit
// replaces at once.
//
// A text that cannot be saved when the controller stops (or the session ends) is written as an
// emergency copy where Kalo can still write (EmergencyCopies); the next start makes it the
// newest earlier version and offers it (recoveredText).
class MainSingleController : public QObject
{
    Q_OBJECT
public:
    // The text of an emergency copy that an earlier run left, found at start.
    struct RecoveredText {
        QString text;
        QDateTime time; // UTC
        // It is the newest earlier version now, and its file is gone; else its file stays
        // where it was (the versions folder cannot be written either) and is offered again at
        // the next start.
        bool keptAsVersion = false;
        QString keptIn;
    };

    explicit MainSingleController(QObject* parent = nullptr);
    ~MainSingleController() override;

    // Loads the stored document or makes a new one, and starts the autosave timer.
    void start();
    // Attaches the editor once its font and precision are set and it has its size, copies the
    // document into it and puts the cursor where it was at the last stop. Not owned: it stays
    // while the controller runs, until stop.
    void setWidget(DocumentEditor* widget);
    DocumentEditor* widget() const { return m_widget; }
    // Created on first access, until stop.
    SingleCalculatorStorage* storage();
    CalcDoc* currentDoc() const { return m_currentDoc.get(); }
    // The folder "versions" of the storage directory; created on first access, none once
    // stopped.
    SnapshotStore* snapshots();
    // An earlier version restored or a file imported: the text in the editor is kept as a
    // snapshot first, then replaced by `text` as one edit that undo takes back. False, with
    // nothing changed, without an editor.
    bool replaceDocumentText(const QString& text);
    QTimer* autocheckTimer() const { return m_autocheckTimer.get(); }

    void timerDing();
    // The editor's text or precision differs from the document's.
    bool widgetHasChanges();
    void saveCurrentDocument();
    void currentDocumentToWidget();
    void createNewDocument();
    void loadDocument();
    // Stops the timer, saves what changed and the cursor location, and lets go of the storage
    // and the document. Later calls do nothing.
    void stop();
    // For the session manager, which may end the process once this returns or let it run on:
    // saves like stop and keeps running.
    void commitData();

    // The last save failed, so the editor holds text that is not on disk; why, in the system's
    // words ("No space left on device").
    bool savesFail() const { return m_saveFailed; }
    const QString& saveError() const { return m_saveError; }
    // Saves what changed, or tries a failed save again, now; whether the document is on disk.
    bool saveNow();
    // The newest text an earlier run could not save, found by start; none without.
    const std::optional<RecoveredText>& recoveredText() const { return m_recoveredText; }
    // Makes that text the document, as a restored earlier version. A copy that could not be
    // kept as a version goes once the document is saved. False without one or an editor.
    bool restoreRecoveredText();
    // Where emergency copies go and are looked for.
    void setEmergencyCopies(const EmergencyCopies& copies) { m_emergencyCopies = copies; }

    // The editor's text or precision was changed by someone other than this controller.
    void editorDidChange();
    // The stored file holds the whole document as the editor shows it, so ending the process
    // without a save loses nothing: from the load until the first change, and after each
    // save that worked. Safe to call from any thread, also while the main thread copies the
    // document into the editor.
    bool storedDocumentIsWhole() const { return m_storedDocumentIsWhole.load(); }

signals:
    // Saving failed after it worked (or at the first try); given the file's path. Saves go on
    // being tried at every tick.
    void saveFailed(const QString& path);
    // A save worked again after saveFailed.
    void saveRecovered();

private:
    // The size the editor shows its text at; 0 when it has none.
    float _pointSize();
    void _saveCursorLocation();
    // Writes the editor's text as an emergency copy, unless this run has kept the same already.
    void _keepEmergencyCopy();
    void _takeUpEmergencyCopies(const QString& loadedText);

    DocumentEditor* m_widget = nullptr;
    std::unique_ptr<SingleCalculatorStorage> m_storage;
    std::unique_ptr<CalcDoc> m_currentDoc;
    std::unique_ptr<SnapshotStore> m_snapshots;
    std::unique_ptr<QTimer> m_autocheckTimer;
    // The last save failed (a full disk, a read-only directory): saves go on being tried,
    // although the document already matches the editor.
    bool m_saveFailed = false;
    QString m_saveError;
    bool m_stopped = false;
    // Set while the controller itself puts the document into the editor.
    bool m_copyingToWidget = false;
    std::atomic<bool> m_storedDocumentIsWhole = false;
    EmergencyCopies m_emergencyCopies;
    // The copy this run wrote and its text; removed once a save works after all.
    QString m_emergencyCopyPath;
    QString m_emergencyCopyText;
    std::optional<RecoveredText> m_recoveredText;
};
