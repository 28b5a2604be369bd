// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainSingleController.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

struct DocumentLoadProblem;

// Tells the user, in non-modal message boxes over the calculator, what the storage could not
// do: a stored document that was not opened and where it was kept, saves that fail (told when
// saving starts to fail; the box goes when a save works again), and the text an earlier run
// could not save, offered back. Asks, in a modal box, before Kalo ends while saves fail.
class StorageAlerts : public QObject
{
    Q_OBJECT
public:
    // Boxes show over `window`, or on their own without one.
    explicit StorageAlerts(QObject* parent = nullptr);
    ~StorageAlerts() override;

    void setWindow(QWidget* window) { m_window = window; }

    void showLoadProblem(const DocumentLoadProblem& problem);
    void saveFailed(const QString& path);
    void saveRecovered();
    // `restore` makes the text the document.
    void showRecoveredText(const MainSingleController::RecoveredText& recovered,
                           std::function<void()> restore);

    enum class QuitChoice { TryAgain, QuitAnyway, Stay };
    // Kalo is to end, but the document could not be saved to `path` (`reason`, the system's
    // words): try the save again, copy the text (through `copyText`, and ask again), quit
    // anyway, or stay. Stay as well when the box goes without an answer (Escape, or the
    // application quitting under it).
    QuitChoice askBeforeQuitting(const QString& path, const QString& reason,
                                 const std::function<void()>& copyText);

    // None when nothing is shown; for tests.
    QMessageBox* loadProblemBox() const { return m_loadProblemBox; }
    QMessageBox* saveFailedBox() const { return m_saveFailedBox; }
    QMessageBox* recoveredTextBox() const { return m_recoveredTextBox; }
    // While askBeforeQuitting waits for an answer.
    QMessageBox* quitQuestionBox() const { return m_quitQuestionBox; }

private:
    QMessageBox* _show(const QString& title, const QString& text, const QString& details);

    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_loadProblemBox;
    QPointer<QMessageBox> m_saveFailedBox;
    QPointer<QMessageBox> m_recoveredTextBox;
    QPointer<QMessageBox> m_quitQuestionBox;
};
