// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloEngine.h"

KaloEngine::KaloEngine(QObject* parent) : QObject(parent)
{
    m_operationQueue.setObjectName(QStringLiteral("Engine"));
    // Idle workers stay: a new thread would have to build its number readers again, and the
    // first keystroke after a pause would wait for that.
    m_operationQueue.setExpiryTimeout(-1);
}

KaloEngine::~KaloEngine()
{
    _cancelAllOperations();
    m_operationQueue.waitForDone();
}

void KaloEngine::calculate(const QString& text)
{
    if (m_hasText && text == m_currentText)
        return;
    m_currentText = text;
    m_hasText = true;
    ++m_modId; // wraps

    _cancelAllOperations();
    auto* operation = new KaloEngineOperation(m_modId, text, m_locale, this);
    m_runFlags.append(operation->cancellationFlag());
    m_operationQueue.start(operation);
}

void KaloEngine::kaloEngineOperationLineCalculated(const QList<KaloEngineOperationLineResult>& rows)
{
    // A batch comes from one run.
    if (rows.isEmpty() || rows.constFirst().modId != m_modId)
        return;
    emit resultsCalculated(rows);
}

void KaloEngine::_cancelAllOperations()
{
    // A run not yet started never starts; a running one stops at its next line.
    m_operationQueue.clear();
    for (const auto& flag : std::as_const(m_runFlags))
        flag->store(true, std::memory_order_relaxed);
    m_runFlags.clear();
}
