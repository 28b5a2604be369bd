// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "KaloEngine.h"

#include <QFont>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <optional>

class CalculatorView;

// The calculator as one object for the application: a calculator view and the engine that
// computes its lines. Every change of the text goes to the engine, every result comes back to
// the view's result column; the rest is settings passed on to the view.
class KaloWidget : public QObject, public KaloEngineDelegate
{
    Q_OBJECT
public:
    explicit KaloWidget(QObject* parent = nullptr);
    // The engine goes first, so no result can arrive at a view that is going.
    ~KaloWidget() override;

    // The view for the host's window; the host places it and gives it its size. Created with
    // the engine on first use.
    CalculatorView* view() { return calculatorView(); }
    CalculatorView* calculatorView();
    KaloEngine* engine();

    QString text();
    void setText(const QString& text);
    std::int32_t maximumFractionDigits();
    void setMaximumFractionDigits(std::int32_t digits);
    std::int32_t cursorLocation();
    void setCursorLocation(std::int32_t location);
    // The font last set; none before the first setFont.
    const std::optional<QFont>& font() const { return m_font; }
    void setFont(const QFont& font);
    double resultPaneWidth();
    void setResultPaneWidth(double width);
    double resultRightOffset();
    void setResultRightOffset(double offset);
    QSizeF textContainerInset();
    void setTextContainerInset(const QSizeF& inset);
    void setEditable(bool editable);
    void setParagraphSpacingK(float k);
    // Numbers are read and shown in this locale; the system's unless set.
    void setLocale(const QLocale& locale);

    void kaloEngineResultsCalculatedForRow(std::int32_t row, const QString& type,
                                           const std::optional<Decimal>& value) override;

protected:
    bool event(QEvent* event) override;

private:
    void _scheduleCalculation();

    QPointer<CalculatorView> m_calculatorView;
    bool m_calculationPending = false;
    bool m_viewCreated = false;
    std::unique_ptr<KaloEngine> m_engine;
    std::optional<QFont> m_font;
};
