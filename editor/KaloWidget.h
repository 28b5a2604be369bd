// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloEngine.h"

#include <QList>
#include <QLocale>
#include <QWidget>

#include <cstdint>
#include <memory>

class CalculatorView;

// The calculator as one widget for the application: a calculator view, its only child, and the
// engine that computes its lines. Every change of the text goes to the engine, every result
// comes back to the view's result column. Hosts put the widget into their layouts and reach
// the editor's settings through view().
class KaloWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KaloWidget(QWidget* parent = nullptr);
    ~KaloWidget() override;

    CalculatorView* view() const { return m_view; }
    KaloEngine* engine() const { return m_engine.get(); }

    // Numbers are read and shown in this locale; the system's unless set.
    void setLocale(const QLocale& locale);

protected:
    bool event(QEvent* event) override;

private:
    void _scheduleCalculation();
    void kaloEngineResultsCalculatedForRows(const QList<KaloEngineOperationLineResult>& rows);

    // A member, so it goes before the view, which QWidget deletes after the members: no run
    // outlives the view.
    std::unique_ptr<KaloEngine> m_engine;
    CalculatorView* m_view;
    bool m_calculationPending = false;
    // The fewest rows the result column had since the engine last got the text.
    std::int64_t m_keptResults = INT64_MAX;
};
