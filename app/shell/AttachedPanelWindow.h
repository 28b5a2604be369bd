// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"
#include "PanelPlacement.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <functional>

// A frameless window, translucent where the desktop composites, that paints a body with round
// corners and an arrow pointing at a spot on the screen, and holds its content as its child. It
// can be placed afresh each time before it shows.
class AttachedPanelWindow final : public QWidget
{
    Q_OBJECT
public:
    // Takes the content as its child.
    explicit AttachedPanelWindow(QWidget* content);

    QWidget* contentView() const { return m_content; }
    // Moves the window, its arrow and its content to the placement; while hidden it also follows
    // a compositing manager that came or went since it last showed.
    void setPlacement(const PanelPlacement::Placement& placement);
    const PanelPlacement::Placement& placement() const { return m_placement; }
    QColor backgroundColor() const { return m_colors.color(KaloPalette::PanelBody); }
    // The body and the arrow take their colour from the palette, white without one.
    void setKaloPalette(const KaloPalette* palette);
    bool isTranslucent() const { return m_translucent; }

    // Called when the window system asks the window to close; the owner hides the panel.
    void setCloseRequest(std::function<void()> request) { m_closeRequest = std::move(request); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The body with round corners and the arrow, in window coordinates.
    QPainterPath shape() const;

    QWidget* m_content;
    PanelPlacement::Placement m_placement;
    KaloPaletteLink m_colors;
    std::function<void()> m_closeRequest;
    // False on an X server without a compositing manager: a mask shapes the window then.
    bool m_translucent = true;
};
