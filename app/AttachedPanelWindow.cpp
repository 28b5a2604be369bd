/*
 * Shows a content widget inside a painted bubble whose arrow points at a given spot. The placement
 * passed in fixes the window frame, the content's rectangle and the arrow for the window's
 * lifetime. The content is only borrowed: it becomes a child on construction and is released by
 * takeContentView, which the destructor calls too.
 */
#include "AttachedPanelWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>

AttachedPanelWindow::AttachedPanelWindow(QWidget* content,
                                         const PanelPlacement::Placement& placement)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      m_content(content), m_placement(placement)
{
    // Only the body and the arrow are painted; the rest of the window shows what lies below.
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(placement.frame);
    if (m_content) {
        // Reparenting hides a widget, so show() has to follow it.
        m_content->setParent(this);
        m_content->setGeometry(placement.body);
        m_content->show();
    }
}

AttachedPanelWindow::~AttachedPanelWindow()
{
    // A child still attached here would be deleted by QWidget's destructor.
    takeContentView();
}

QWidget* AttachedPanelWindow::takeContentView()
{
    QWidget* content = m_content;
    m_content = nullptr;
    // Content that has since been given another parent is left as it is.
    if (content && content->parentWidget() == this) {
        content->hide();
        content->setParent(nullptr);
    }
    return content;
}

void AttachedPanelWindow::paintEvent(QPaintEvent*)
{
    using namespace PanelPlacement;
    QPainterPath body;
    body.addRoundedRect(QRectF(m_placement.body), cornerRadius, cornerRadius);

    const QPointF tip(m_placement.arrowTip);
    // With an arrowHeight of 10, a tip at y 200 has its base at 190 if the panel is above, else at
    // 210.
    const double base = m_placement.above ? tip.y() - arrowHeight : tip.y() + arrowHeight;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() + arrowBaseWidth * 0.5, base);
    arrow.lineTo(tip.x() - arrowBaseWidth * 0.5, base);
    arrow.closeSubpath();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor);
    painter.drawPath(body.united(arrow));
}

void AttachedPanelWindow::closeEvent(QCloseEvent* event)
{
    // The owner decides; a window that closed itself would leave it holding a dead panel.
    event->ignore();
    if (m_closeRequest)
        m_closeRequest();
}
