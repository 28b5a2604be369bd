// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopButtonLayout.h"
#include "KaloPalette.h"
#include "MomentaryButton.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class TitleBar;

// A control of the title bar: the three round window buttons and the menu button. Lit while
// the window is active or the pointer is over it; a round button has room round its circle for
// the focus ring.
class TitleBarControl : public MomentaryButton
{
    Q_OBJECT
public:
    enum Kind { Close, Minimise, Zoom, Menu };
    TitleBarControl(Kind kind, QWidget* parent);
    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;
    // The round button's circle, in the control.
    QRectF circle() const;

    static constexpr int diameter = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    QPainterPath focusRingPath() const override;

private:
    QColor _color(KaloPalette::Color name) const;

    Kind m_kind;
};

// A window that draws its own, taller title bar: the title, the window buttons where the desktop
// puts its own (close, minimise and zoom at the left unless it says otherwise), and room for the
// application's buttons at the right, inside any window buttons there. Dragging the title bar
// moves the window and its edges resize it, through the window system where it offers that.
class TitleBarWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBarWindow(QWidget* parent = nullptr);
    ~TitleBarWindow() override;

    int titleBarHeight() const { return m_titleBarHeight; }
    void setTitleBarHeight(int height);
    // The view that holds the window's close button.
    QWidget* titleBarView() const;
    // Puts a view into the title bar at its height, rightMargin from its right edge, where it
    // stays when the window is resized.
    void addRightAnchoredView(QWidget* view, int rightMargin);
    // Everything below the title bar.
    QWidget* contentView() const { return m_contentView; }
    TitleBarControl* closeButton() const { return m_closeButton; }
    TitleBarControl* minimiseButton() const { return m_minimiseButton; }
    TitleBarControl* zoomButton() const { return m_zoomButton; }
    TitleBarControl* menuButton() const { return m_menuButton; }

    // Which window buttons show, at which end, in which order; buttons it does not name hide.
    void setButtonLayout(const WindowButtonLayout& layout);
    const WindowButtonLayout& buttonLayout() const { return m_buttonLayout; }

    // Zoom: fills the screen's free area, or goes back to the frame it had. Kalo sizes the
    // window itself, so it zooms with any window manager and without one.
    void zoom();
    // The frame the window has, or goes back to when zoomed.
    QRect unzoomedFrame() const;

    // The title bar, its controls and the border take their colours from the palette, the
    // light ones without one.
    void setKaloPalette(const KaloPalette* palette);
    // Asked before the window closes; false keeps it open.
    void setMayClose(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }
    QColor kaloColor(KaloPalette::Color name) const { return m_colors.color(name); }

signals:
    // The window closes; it is still on screen.
    void windowWillClose();
    void menuRequested(const QPoint& globalPosition);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TitleBar;
    Qt::Edges _edgesAt(const QPoint& position) const;
    void _layout();
    void _placeControls();
    // The width the window buttons take at the right end, with their margin.
    int _rightControlsWidth() const;
    void _setResizeCursor(Qt::Edges edges);
    bool _manualResize(QEvent* event);

    int m_titleBarHeight = 24;
    TitleBar* m_titleBar;
    std::function<bool()> m_mayClose;
    QWidget* m_contentView;
    TitleBarControl* m_closeButton;
    TitleBarControl* m_minimiseButton;
    TitleBarControl* m_zoomButton;
    TitleBarControl* m_menuButton;
    bool m_filterInstalled = false;
    bool m_overrideCursor = false;
    // Where the window system cannot resize: the edges held and where the drag began.
    Qt::Edges m_resizeEdges;
    QPointF m_resizeStart;
    QRect m_resizeStartFrame;
    KaloPaletteLink m_colors;
    // While zoomed: the frame the window goes back to.
    std::optional<QRect> m_unzoomedFrame;
    WindowButtonLayout m_buttonLayout;
};
