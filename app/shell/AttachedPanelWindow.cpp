// SPDX-License-Identifier: GPL-3.0-or-later
#include "AttachedPanelWindow.h"

#include "WindowAccessibility.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace
{

// Without a compositing manager an X server shows a window's transparent pixels as black, so
// the shape has to come from a window mask instead. Wayland and the offscreen platform always
// blend.
bool windowsCanBeTranslucent()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    // The screen number is the part of DISPLAY after the dot; almost always 0.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const QByteArray screen =
        dot > display.lastIndexOf(':') ? display.mid(dot + 1) : QByteArray("0");
    const QByteArray name = "_NET_WM_CM_S" + screen;
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

AttachedPanelWindow::AttachedPanelWindow(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint),
      m_content(content)
{
    WindowAccessibility::install();
    // Only the body and the arrow are painted; the rest of the window shows what lies below.
    m_translucent = windowsCanBeTranslucent();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    if (m_content)
        m_content->setParent(this);
}

void AttachedPanelWindow::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] { update(); });
}

void AttachedPanelWindow::setPlacement(const PanelPlacement::Placement& placement)
{
    m_placement = placement;
    if (!isVisible()) {
        const bool translucent = windowsCanBeTranslucent();
        if (translucent != m_translucent) {
            m_translucent = translucent;
            setAttribute(Qt::WA_TranslucentBackground, m_translucent);
            // The window's visual is chosen when it is made: the next show makes it anew.
            destroy();
        }
    }
    setGeometry(placement.frame);
    if (m_translucent)
        clearMask();
    else
        setMask(QRegion(shape().toFillPolygon().toPolygon()));
    if (m_content) {
        m_content->setGeometry(placement.body);
        m_content->show();
    }
    update();
}

QPainterPath AttachedPanelWindow::shape() const
{
    using namespace PanelPlacement;
    QPainterPath body;
    body.addRoundedRect(QRectF(m_placement.body), cornerRadius, cornerRadius);

    const QPointF tip(m_placement.arrowTip);
    const double base = m_placement.above ? tip.y() - arrowHeight : tip.y() + arrowHeight;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() + arrowBaseWidth * 0.5, base);
    arrow.lineTo(tip.x() - arrowBaseWidth * 0.5, base);
    arrow.closeSubpath();
    return body.united(arrow);
}

void AttachedPanelWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_translucent) {
        // The mask cuts the shape; smoothed edges would blend with black.
        painter.fillRect(rect(), backgroundColor());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawPath(shape());
}

void AttachedPanelWindow::closeEvent(QCloseEvent* event)
{
    // The owner hides the panel its own way. The close itself is accepted: the application
    // asks every window to close when it quits, and one refusal would cancel the quit.
    if (m_closeRequest)
        m_closeRequest();
    event->accept();
}
