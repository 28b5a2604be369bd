// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloEngine.h"

#include <QList>
#include <QLocale>
#include <QWidget>

#include <cstdint>
#include <memory>

class CalculatorView;
class FindBar;

// The calculator as one widget for the application: a calculator view with a find bar below it
// (Ctrl+F, F3, Shift+F3), and the engine that computes its lines. Every change of the text goes to
// the engine, every result comes back to the view's result column. Hosts put the widget into their
// layouts and reach the editor's settings through view().
class KaloWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KaloWidget(QWidget* parent = nullptr);
    ~KaloWidget() override;

    CalculatorView* view() const { return m_view; }
    FindBar* findBar() const { return m_findBar; }
    KaloEngine* engine() const { return m_engine.get(); }

    // Numbers are read and shown in this locale; the system's unless set.
    void setLocale(const QLocale& locale);
    // The rates money is converted with besides the document's own; a change evaluates the
    // document again.
    void setExchangeRates(std::shared_ptr<const ExchangeRates> rates);

    // Edits made while this is false start no run of their own: whoever adds a long text piece by
    // piece knows better when a run is worth its cost. The next run includes them either way.
    void setCalculatesEveryEdit(bool every) { m_calculatesEveryEdit = every; }
    // Hands the current text to the engine once the event loop is free.
    void calculateSoon();
    // The clock may have moved in a way no deadline foresaw: the computer woke from sleep. The
    // lines that read today or now show their new results; others are left alone.
    void clockMayHaveChanged() { m_engine->clockMayHaveChanged(); }

protected:
    bool event(QEvent* event) override;

private:
    void _textChanged();
    void kaloEngineResultsCalculatedForRows(const QList<KaloEngineOperationLineResult>& rows);

    // A member, so it goes before the view, which QWidget deletes after the members: no run
    // outlives the view.
    std::unique_ptr<KaloEngine> m_engine;
    CalculatorView* m_view;
    FindBar* m_findBar;
    bool m_calculationPending = false;
    bool m_calculatesEveryEdit = true;
    // The fewest rows the result column had since the engine last got the text.
    std::int64_t m_keptResults = INT64_MAX;
};
