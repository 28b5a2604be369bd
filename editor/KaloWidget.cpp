// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloWidget.h"

#include "CalculatorView.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{

const QEvent::Type kCalculateEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

KaloWidget::KaloWidget(QObject* parent) : QObject(parent) {}

KaloWidget::~KaloWidget()
{
    m_engine.reset();
    // The host's window may have taken the view and deleted it already.
    delete m_calculatorView.data();
}

KaloEngine* KaloWidget::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<KaloEngine>();
        m_engine->setDelegate(this);
    }
    return m_engine.get();
}

CalculatorView* KaloWidget::calculatorView()
{
    if (!m_viewCreated) {
        m_viewCreated = true;
        m_calculatorView = new CalculatorView;
        engine();
        m_calculatorView->setTextChanged([this] { _scheduleCalculation(); });
    }
    return m_calculatorView;
}

QString KaloWidget::text()
{
    return calculatorView()->text();
}

void KaloWidget::setText(const QString& text)
{
    calculatorView()->setText(text);
}

std::int32_t KaloWidget::maximumFractionDigits()
{
    return calculatorView()->maximumFractionDigits();
}

void KaloWidget::setMaximumFractionDigits(std::int32_t digits)
{
    calculatorView()->setMaximumFractionDigits(digits);
}

std::int32_t KaloWidget::cursorLocation()
{
    return calculatorView()->cursorLocation();
}

void KaloWidget::setCursorLocation(std::int32_t location)
{
    calculatorView()->setCursorLocation(location);
}

void KaloWidget::setFont(const QFont& font)
{
    m_font = font;
    calculatorView()->setFont(font);
}

double KaloWidget::resultPaneWidth()
{
    return calculatorView()->resultPaneWidth();
}

void KaloWidget::setResultPaneWidth(double width)
{
    calculatorView()->setResultPaneWidth(width);
}

double KaloWidget::resultRightOffset()
{
    return calculatorView()->resultRightOffset();
}

void KaloWidget::setResultRightOffset(double offset)
{
    calculatorView()->setResultRightOffset(offset);
}

QSizeF KaloWidget::textContainerInset()
{
    return calculatorView()->textContainerInset();
}

void KaloWidget::setTextContainerInset(const QSizeF& inset)
{
    calculatorView()->setTextContainerInset(inset);
}

void KaloWidget::setEditable(bool editable)
{
    calculatorView()->setEditable(editable);
}

void KaloWidget::setParagraphSpacingK(float k)
{
    calculatorView()->setParagraphSpacingK(k);
}

void KaloWidget::setLocale(const QLocale& locale)
{
    engine()->setLocale(locale);
    calculatorView()->setLocale(locale);
}

void KaloWidget::_scheduleCalculation()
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
        return QObject::event(event);
    m_calculationPending = false;
    if (m_calculatorView)
        engine()->calculate(m_calculatorView->text());
    return true;
}

void KaloWidget::kaloEngineResultsCalculatedForRow(std::int32_t row, const QString&,
                                                   const std::optional<Decimal>& value)
{
    if (m_calculatorView && row >= 0)
        m_calculatorView->setResult(value, std::uint64_t(row));
}
