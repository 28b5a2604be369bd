// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainSingleController.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr int autosaveInterval = 5000; // milliseconds
const QString snapshotsFolder = QStringLiteral("versions");

} // namespace

MainSingleController::MainSingleController(QObject* parent) : QObject(parent) {}

MainSingleController::~MainSingleController() = default;

SingleCalculatorStorage* MainSingleController::storage()
{
    if (!m_storage)
        m_storage = std::make_unique<SingleCalculatorStorage>();
    return m_storage.get();
}

SnapshotStore* MainSingleController::snapshots()
{
    if (!m_snapshots && !m_stopped)
        m_snapshots = std::make_unique<SnapshotStore>(
            QDir(storage()->storageURL().toLocalFile()).filePath(snapshotsFolder));
    return m_snapshots.get();
}

bool MainSingleController::replaceDocumentText(const QString& text)
{
    if (!m_widget)
        return false;
    if (SnapshotStore* store = snapshots())
        store->takeSnapshot(m_widget->text());
    m_widget->replaceText(text);
    return true;
}

void MainSingleController::start()
{
    if (m_autocheckTimer || m_stopped)
        return;
    std::unique_ptr<CalcDoc> stored = storage()->loadCalcDoc();
    if (stored) {
        m_currentDoc = std::move(stored);
        currentDocumentToWidget();
    } else {
        createNewDocument();
    }
    const QString loadedText = m_currentDoc->text().value_or(QString());
    snapshots()->takeSnapshot(loadedText);
    _takeUpEmergencyCopies(loadedText);
    // Loaded, clamped and saved back, set aside for a new one, or none yet: nothing the editor
    // will show is missing from the disk.
    m_storedDocumentIsWhole = true;
    m_autocheckTimer = std::make_unique<QTimer>();
    m_autocheckTimer->setInterval(autosaveInterval);
    // A coarse timer may fire late by a twentieth; the promise is five seconds.
    m_autocheckTimer->setTimerType(Qt::PreciseTimer);
    connect(m_autocheckTimer.get(), &QTimer::timeout, this, &MainSingleController::timerDing);
    m_autocheckTimer->start();
}

void MainSingleController::loadDocument()
{
    std::unique_ptr<CalcDoc> stored = storage()->loadCalcDoc();
    if (!stored) {
        createNewDocument();
        return;
    }
    m_currentDoc = std::move(stored);
    currentDocumentToWidget();
}

void MainSingleController::createNewDocument()
{
    m_currentDoc = std::make_unique<CalcDoc>();
    m_currentDoc->setFileName(QStringLiteral("current"));
    m_currentDoc->setText(QString());
    m_currentDoc->setMaxFractionDigits(CalcDoc::defaultFractionDigits);
    m_currentDoc->setResultPaneEm(CalcDoc::defaultResultPaneEm);
    currentDocumentToWidget();
}

void MainSingleController::setWidget(DocumentEditor* widget)
{
    m_widget = widget;
    if (!m_widget)
        return;
    m_widget->setTextReplacedHandler([this](const QString& before) {
        if (SnapshotStore* store = snapshots())
            store->takeSnapshot(before);
    });
    currentDocumentToWidget();
    m_widget->setCursorLocation(storage()->cursorLocation());
}

float MainSingleController::_pointSize()
{
    const double size = m_widget->fontSize();
    return size > 0 ? float(size) : 0.0f;
}

void MainSingleController::currentDocumentToWidget()
{
    if (!m_currentDoc || !m_widget)
        return;
    m_copyingToWidget = true;
    m_widget->setText(m_currentDoc->text().value_or(QString()));
    m_widget->setMaximumFractionDigits(m_currentDoc->maxFractionDigits());
    m_copyingToWidget = false;
    // Without a size the width cannot be told in em; the view keeps the width it has.
    const float size = _pointSize();
    if (size > 0)
        m_widget->setResultPaneWidth(double(float(m_currentDoc->resultPaneEm()) * size));
}

bool MainSingleController::widgetHasChanges()
{
    if (!m_widget || !m_currentDoc)
        return false;
    const std::optional<QString> text = m_currentDoc->text();
    return !text || *text != m_widget->text() ||
           m_currentDoc->maxFractionDigits() != m_widget->maximumFractionDigits();
}

void MainSingleController::timerDing()
{
    if (m_saveFailed || widgetHasChanges())
        saveCurrentDocument();
}

void MainSingleController::saveCurrentDocument()
{
    if (!m_currentDoc || !m_widget || !(m_saveFailed || widgetHasChanges()))
        return;
    m_currentDoc->setText(m_widget->text());
    m_currentDoc->setMaxFractionDigits(m_widget->maximumFractionDigits());
    // Without a size the width cannot be told in em; the document keeps the em it has.
    const float size = _pointSize();
    if (size > 0) {
        const double em = std::round(m_widget->resultPaneWidth() / double(size));
        m_currentDoc->setResultPaneEm(
            std::int32_t(std::clamp(em, 0.0, double(std::numeric_limits<std::int32_t>::max()))));
    }
    const bool failedBefore = m_saveFailed;
    m_saveError.clear();
    m_saveFailed = !storage()->saveDoc(*m_currentDoc, &m_saveError);
    if (SnapshotStore* store = snapshots())
        store->takeSnapshotIfDue(m_widget->text());
    m_storedDocumentIsWhole = !m_saveFailed;
    // The document on disk holds what the copy kept, or more.
    if (!m_saveFailed && !m_emergencyCopyPath.isEmpty() &&
        EmergencyCopies::remove(m_emergencyCopyPath)) {
        m_emergencyCopyPath.clear();
        m_emergencyCopyText.clear();
    }
    if (m_saveFailed && !failedBefore)
        emit saveFailed(storage()->currentURL().toLocalFile());
    else if (!m_saveFailed && failedBefore)
        emit saveRecovered();
}

void MainSingleController::editorDidChange()
{
    if (m_widget && !m_copyingToWidget)
        m_storedDocumentIsWhole = false;
}

void MainSingleController::_saveCursorLocation()
{
    if (m_widget)
        storage()->setCursorLocation(m_widget->cursorLocation());
}

bool MainSingleController::saveNow()
{
    if (m_stopped)
        return false;
    saveCurrentDocument();
    return !m_saveFailed;
}

void MainSingleController::_keepEmergencyCopy()
{
    if (!m_widget)
        return;
    const QString text = m_widget->text();
    if (!m_emergencyCopyPath.isEmpty() && text == m_emergencyCopyText)
        return;
    const QString path = m_emergencyCopies.write(text);
    if (path.isEmpty())
        return;
    // The older copy of this run holds less.
    if (!m_emergencyCopyPath.isEmpty())
        EmergencyCopies::remove(m_emergencyCopyPath);
    m_emergencyCopyPath = path;
    m_emergencyCopyText = text;
}

void MainSingleController::_takeUpEmergencyCopies(const QString& loadedText)
{
    for (const EmergencyCopies::Copy& copy : m_emergencyCopies.find()) {
        // Saved after all, later in that run or by this one.
        if (copy.text == loadedText || copy.text.isEmpty()) {
            EmergencyCopies::remove(copy.path);
            continue;
        }
        SnapshotStore* store = snapshots();
        store->takeSnapshot(copy.text);
        const QList<SnapshotStore::Snapshot> versions = store->snapshots();
        const bool kept = !versions.isEmpty() && store->read(versions.first()) == copy.text;
        if (kept)
            EmergencyCopies::remove(copy.path);
        m_recoveredText = RecoveredText{copy.text, copy.time, kept, kept ? QString() : copy.path};
    }
}

bool MainSingleController::restoreRecoveredText()
{
    if (!m_recoveredText || !replaceDocumentText(m_recoveredText->text))
        return false;
    // The document holds the copy's text now: the copy goes with the next save, as one that
    // this run wrote would.
    if (!m_recoveredText->keptIn.isEmpty()) {
        m_emergencyCopyPath = m_recoveredText->keptIn;
        m_emergencyCopyText = m_recoveredText->text;
    }
    return true;
}

void MainSingleController::commitData()
{
    if (m_stopped)
        return;
    saveCurrentDocument();
    if (m_saveFailed)
        _keepEmergencyCopy();
    _saveCursorLocation();
}

void MainSingleController::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_autocheckTimer)
        m_autocheckTimer->stop();
    saveCurrentDocument();
    if (m_saveFailed)
        _keepEmergencyCopy();
    _saveCursorLocation();
    if (m_widget)
        m_widget->setTextReplacedHandler({});
    m_snapshots.reset();
    m_storage.reset();
    m_autocheckTimer.reset();
    m_currentDoc.reset();
}
