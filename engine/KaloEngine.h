// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "KaloEngineOperation.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class KaloEngineDelegate
{
public:
    virtual ~KaloEngineDelegate() = default;
    // On the main thread, one call per row of the latest text, in increasing row order. A null
    // value means the line has no result; the type is always null.
    virtual void kaloEngineResultsCalculatedForRow(std::int32_t row, const QString& type,
                                                   const std::optional<Decimal>& value) = 0;
};

// Evaluates the whole document in the background on every change and hands each row's result
// to the delegate on the main thread. Only results of the latest text reach the delegate.
class KaloEngine : public QObject, public KaloEngineOperationDelegate
{
    Q_OBJECT
public:
    explicit KaloEngine(QObject* parent = nullptr);
    // Cancels the runs in flight and waits for them, so none can deliver to a dead engine.
    ~KaloEngine() override;

    // Main thread only. Starts a run unless the text equals the last one.
    void calculate(const QString& text);

    void kaloEngineOperationLineCalculated(const KaloEngineOperationLineResult& result) override;

    KaloEngineDelegate* delegate() const { return m_delegate; }
    void setDelegate(KaloEngineDelegate* delegate) { m_delegate = delegate; }
    const QString& currentText() const { return m_currentText; }
    std::uint32_t modId() const { return m_modId; }
    QThreadPool* operationQueue() { return &m_operationQueue; }

    // Numbers are read in this locale; the user's current locale unless set.
    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale) { m_locale = locale; }

private:
    void _cancelAllOperations();

    KaloEngineDelegate* m_delegate = nullptr;
    QString m_currentText;
    bool m_hasText = false;
    std::uint32_t m_modId = 0;
    QLocale m_locale = QLocale::system();
    QThreadPool m_operationQueue;
    QList<std::shared_ptr<std::atomic<bool>>> m_runFlags;
};
