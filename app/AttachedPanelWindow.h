// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PanelPlacement.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

// A frameless window, translucent where the desktop composites, that paints a white body with round
// corners and an arrow pointing at a spot on the screen, and holds a content view it does not own:
// the content is handed back, unharmed, when the window goes.
class AttachedPanelWindow final : public QWidget
{
    Q_OBJECT
public:
    AttachedPanelWindow(QWidget* content, const PanelPlacement::Placement& placement);
    // Gives the content back as a hidden window of its own, so the window's end is not its end.
    ~AttachedPanelWindow() override;

    QWidget* contentView() const { return m_content; }
    // Detaches the content and hands it back hidden; the window is empty afterwards.
    QWidget* takeContentView();
    const PanelPlacement::Placement& placement() const { return m_placement; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // Called when the window system asks the window to close; the owner hides the panel.
    void setCloseRequest(std::function<void()> request) { m_closeRequest = std::move(request); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The body with round corners and the arrow, in window coordinates.
    QPainterPath shape() const;

    QPointer<QWidget> m_content;
    PanelPlacement::Placement m_placement;
    QColor m_backgroundColor = Qt::white;
    std::function<void()> m_closeRequest;
    // False on an X server without a compositing manager: a mask shapes the window then.
    bool m_translucent = true;
};
