// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloWidget.h"

#include "CalculatorView.h"
#include "FindBar.h"
#include "ResultViewController.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace
{

const QEvent::Type kCalculateEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

KaloWidget::KaloWidget(QWidget* parent)
    : QWidget(parent), m_engine(std::make_unique<KaloEngine>()), m_view(new CalculatorView(this)),
      m_findBar(new FindBar(m_view, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);
    // Wherever the focus is inside the calculator, the find bar included.
    const auto addFindAction = [this](const QList<QKeySequence>& keys, void (FindBar::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, m_findBar, slot);
        addAction(action);
    };
    addFindAction({QKeySequence::Find}, &FindBar::open);
    addFindAction({QKeySequence(Qt::Key_F3)}, &FindBar::findNext);
    addFindAction({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &FindBar::findPrevious);
    connect(m_view, &CalculatorView::textChanged, this, &KaloWidget::_textChanged);
    connect(m_engine.get(), &KaloEngine::resultsCalculated, this,
            &KaloWidget::kaloEngineResultsCalculatedForRows);
}

KaloWidget::~KaloWidget() = default;

void KaloWidget::setLocale(const QLocale& locale)
{
    m_engine->setLocale(locale);
    m_view->setLocale(locale);
    // Numbers read in another locale may have other values.
    calculateSoon();
}

void KaloWidget::setExchangeRates(std::shared_ptr<const ExchangeRates> rates)
{
    if (rates == m_engine->exchangeRates())
        return;
    m_engine->setExchangeRates(std::move(rates));
    calculateSoon();
}

void KaloWidget::_textChanged()
{
    // The column drops the results of rows past the end at once; if the document grows back
    // before the engine hears of it, the engine must still send those rows again.
    m_keptResults = std::min(m_keptResults, m_view->resultViewController()->resultsCount());
    if (m_calculatesEveryEdit)
        calculateSoon();
}

void KaloWidget::calculateSoon()
{
    // The engine gets the text once the edit is on screen: posted below the repaint's own
    // priority, so the layout and paint of a keystroke never wait for a worker thread that
    // starts beside them, and keystrokes typed in one go start one run.
    if (m_calculationPending)
        return;
    m_calculationPending = true;
    QCoreApplication::postEvent(this, new QEvent(kCalculateEvent), Qt::LowEventPriority - 1);
}

bool KaloWidget::event(QEvent* event)
{
    if (event->type() != kCalculateEvent)
        return QWidget::event(event);
    m_calculationPending = false;
    m_engine->forgetResultsFrom(std::int32_t(std::min<std::int64_t>(m_keptResults, INT32_MAX)));
    m_keptResults = INT64_MAX;
    m_engine->calculate(m_view->documentText());
    return true;
}

void KaloWidget::kaloEngineResultsCalculatedForRows(
    const QList<KaloEngineOperationLineResult>& rows)
{
    ResultViewController* column = m_view->resultViewController();
    for (const KaloEngineOperationLineResult& result : rows)
        column->setResult(result.value, result.row);
}
