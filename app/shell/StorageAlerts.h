// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

struct DocumentLoadProblem;

// Tells the user, in non-modal message boxes over the calculator, what the storage could not
// do: a stored document that was not opened and where it was kept, and saves that fail (told
// when saving starts to fail; the box goes when a save works again).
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

    // None when nothing is shown; for tests.
    QMessageBox* loadProblemBox() const { return m_loadProblemBox; }
    QMessageBox* saveFailedBox() const { return m_saveFailedBox; }

private:
    QMessageBox* _show(const QString& title, const QString& text, const QString& details);

    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_loadProblemBox;
    QPointer<QMessageBox> m_saveFailedBox;
};
