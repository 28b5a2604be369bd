// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloEngineOperation.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>

// Evaluates the whole document in the background on every change and hands the rows' results
// to the main thread. Only results of the latest text are handed on.
class KaloEngine : public QObject
{
    Q_OBJECT
public:
    explicit KaloEngine(QObject* parent = nullptr);
    // Cancels the runs in flight and waits for them, so none can deliver to a dead engine.
    ~KaloEngine() override;

    // Main thread only. Starts a run unless the text equals the last one.
    void calculate(const QString& text);

    // Main thread only: a batch of one run's rows arrives; rows of a superseded run are
    // dropped, the others go on through resultsCalculated.
    void kaloEngineOperationLineCalculated(const QList<KaloEngineOperationLineResult>& rows);

    const QString& currentText() const { return m_currentText; }
    std::uint32_t modId() const { return m_modId; }
    QThreadPool* operationQueue() { return &m_operationQueue; }

    // Numbers are read in this locale; the user's current locale unless set.
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }

signals:
    // Rows of the latest text, a batch at a time: every row once, in increasing row order from
    // 0, none beyond the text's last paragraph. A row without a value has no result.
    void resultsCalculated(const QList<KaloEngineOperationLineResult>& rows);

private:
    void _cancelAllOperations();

    QString m_currentText;
    bool m_hasText = false;
    std::uint32_t m_modId = 0;
    QLocale m_locale = QLocale::system();
    QThreadPool m_operationQueue;
    QList<std::shared_ptr<std::atomic<bool>>> m_runFlags;
};
