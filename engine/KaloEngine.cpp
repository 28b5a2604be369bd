// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloEngine.h"

#include "ClockWatch.h"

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

void KaloEngine::setLocale(const QLocale& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    _forgetAllResults();
}

void KaloEngine::setExchangeRates(std::shared_ptr<const ExchangeRates> rates)
{
    if (rates == m_exchangeRates)
        return;
    m_exchangeRates = std::move(rates);
    _forgetAllResults();
}

void KaloEngine::calculate(const DocumentText& text)
{
    // The word for the total belongs to the results as much as the locale does.
    const QString totalKey = KaloEngineOperation::totalKey();
    if (totalKey != m_totalKey) {
        m_totalKey = totalKey;
        _forgetAllResults();
    }
    // One pass over the unchanged start of the text tells both whether it changed and where.
    const qsizetype same = DocumentText::commonPrefixLength(m_currentText, text);
    const bool unchanged = m_hasText && same == text.size() && same == m_currentText.size();
    if (unchanged && !m_resultsMissing)
        return;
    if (m_hasText && !unchanged)
        m_deliveredRows = m_checkpoints.keepUnchanged(m_currentText, same, m_deliveredRows);
    m_clockRows.forgetFrom(m_deliveredRows);
    _watchClock();
    m_currentText = text;
    m_hasText = true;
    m_resultsMissing = false;
    ++m_modId; // wraps

    _cancelAllOperations();
    auto* operation = new KaloEngineOperation(m_modId, text, m_locale, this);
    operation->setTotalKeyOfRun(m_totalKey);
    operation->setExchangeRates(m_exchangeRates);
    operation->setStart(m_checkpoints.resumeAt(m_deliveredRows));
    operation->setFirstDeliveredRow(m_deliveredRows);
    m_runFlags.append(operation->cancellationFlag());
    m_operationQueue.start(operation);
}

void KaloEngine::forgetResultsFrom(std::int32_t row)
{
    if (row >= m_deliveredRows)
        return;
    m_deliveredRows = std::max<std::int32_t>(0, row);
    m_resultsMissing = true;
}

void KaloEngine::kaloEngineOperationLineCalculated(const QList<KaloEngineOperationLineResult>& rows)
{
    // A batch comes from one run.
    if (rows.isEmpty() || rows.constFirst().modId != m_modId)
        return;
    // Rows the listener lost meanwhile stay missing: the held rows must reach down unbroken.
    if (rows.constFirst().row == m_deliveredRows)
        m_deliveredRows = rows.constLast().row + 1;
    bool readClock = false;
    for (const KaloEngineOperationLineResult& result : rows) {
        if (result.validUntil != EvaluationClock::kForever) {
            m_clockRows.record(result.row, result.validUntil);
            readClock = true;
        }
    }
    if (readClock)
        _watchClock();
    emit resultsCalculated(rows);
}

void KaloEngine::clockMayHaveChanged()
{
    if (m_clockRows.isEmpty())
        return;
    // From the first row that read the clock: the rows below may use its value.
    m_deliveredRows = std::min(m_deliveredRows, m_clockRows.firstRow());
    m_resultsMissing = true;
    calculate(m_currentText);
}

void KaloEngine::_watchClock()
{
    if (m_clockRows.isEmpty()) {
        if (m_clockWatch)
            m_clockWatch->disarm();
        return;
    }
    if (!m_clockWatch) {
        m_clockWatch = std::make_unique<ClockWatch>();
        connect(m_clockWatch.get(), &ClockWatch::clockMayHaveChanged, this,
                &KaloEngine::clockMayHaveChanged);
    }
    const std::int64_t deadline = m_clockRows.validUntil();
    if (!m_clockWatch->isArmed() || m_clockWatch->deadline() != deadline)
        m_clockWatch->armUntil(deadline);
}

void KaloEngine::kaloEngineOperationCheckpointReached(std::uint32_t modId,
                                                      const EvaluationCheckpoint& checkpoint)
{
    if (modId == m_modId)
        m_checkpoints.append(checkpoint);
}

void KaloEngine::_forgetAllResults()
{
    m_checkpoints.clear();
    m_deliveredRows = 0;
    m_resultsMissing = true;
}

void KaloEngine::_cancelAllOperations()
{
    // A run not yet started never starts; a running one stops at its next line, or within a
    // long one.
    m_operationQueue.clear();
    for (const auto& flag : std::as_const(m_runFlags))
        flag->store(true, std::memory_order_relaxed);
    m_runFlags.clear();
}
