// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleBarWindow.h"

#include "WindowAccessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace
{

constexpr int borderWidth = 1;
// How far into the window an edge can be taken to resize it.
constexpr int edgeGrip = 5;
constexpr int controlDiameter = TitleBarControl::diameter;
constexpr int controlSpacing = 8;
// The circles' distance from their end of the bar.
constexpr int controlLeft = 10;
// Room round a circle for its focus ring.
constexpr int ringRoom = 4;
constexpr int menuButtonSize = 16;
// The menu button stands left of the place the application's own button takes at the right.
constexpr int menuButtonRight = 30;

} // namespace

// The bar itself: paints the title and moves the window when dragged.
class TitleBar : public QWidget
{
public:
    explicit TitleBar(TitleBarWindow* window) : QWidget(window), m_window(window) {}

    QList<QPointer<QWidget>> rightAnchored;
    QList<int> rightMargins;

    // The application's views keep their margins from the window buttons at the right end,
    // or from the edge where there are none.
    void placeRightAnchored()
    {
        const int inset = m_window->_rightControlsWidth();
        for (qsizetype i = 0; i < rightAnchored.size(); ++i) {
            if (QWidget* view = rightAnchored[i])
                view->move(width() - inset - rightMargins[i] - view->width(), view->y());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, m_window->kaloColor(KaloPalette::TitleBarTop));
        fill.setColorAt(1, m_window->kaloColor(KaloPalette::TitleBarBottom));
        painter.fillRect(rect(), fill);
        painter.setPen(m_window->kaloColor(KaloPalette::TitleBarSeparator));
        painter.drawLine(0, height() - 1, width(), height() - 1);

        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        const bool active = m_window->isActiveWindow();
        painter.setPen(
            m_window->kaloColor(active ? KaloPalette::Title : KaloPalette::TitleInactive));
        // Centred on the window, clear of the buttons at both ends.
        const int reserve = 90;
        const QRect room(reserve, 0, std::max(0, width() - 2 * reserve), height() - 1);
        const QString title =
            painter.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, room.width());
        painter.drawText(room, Qt::AlignCenter, title);
    }

    void resizeEvent(QResizeEvent*) override { placeRightAnchored(); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The move starts once the pointer has gone a drag's distance: handed to the window
        // system at the press, the move would swallow a double-click's second click.
        m_pressPosition = event->globalPosition().toPoint();
        m_dragOffset = m_pressPosition - m_window->pos();
        m_pressed = true;
        m_dragging = false;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressed || !(event->buttons() & Qt::LeftButton))
            return;
        const QPoint position = event->globalPosition().toPoint();
        if (!m_dragging) {
            if ((position - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
                return;
            m_window->m_unzoomedFrame.reset();
            // On X11 Kalo moves the window itself: a window manager handed the move now would
            // start it from where the window was at the press, a drag's distance behind the
            // pointer. Elsewhere (Wayland) only the compositor can move a window.
            if (QGuiApplication::platformName() != QLatin1String("xcb") &&
                m_window->windowHandle() && m_window->windowHandle()->startSystemMove()) {
                m_pressed = false;
                return;
            }
            m_dragging = true;
        }
        m_window->move(position - m_dragOffset);
    }

    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_pressed = false;
        m_dragging = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = false;
        m_window->zoom();
    }

private:
    TitleBarWindow* m_window;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_dragOffset;
};

TitleBarControl::TitleBarControl(Kind kind, QWidget* parent) : MomentaryButton(parent), m_kind(kind)
{
    resize(sizeHint());
    static const char* const names[] = {QT_TR_NOOP("Close"), QT_TR_NOOP("Minimise"),
                                        QT_TR_NOOP("Zoom"), QT_TR_NOOP("Menu")};
    setAccessibleName(tr(names[kind]));
    setToolTip(kind == Menu ? tr("Menu") : QString());
}

QSize TitleBarControl::sizeHint() const
{
    return m_kind == Menu ? QSize(menuButtonSize, menuButtonSize)
                          : QSize(controlDiameter + 2 * ringRoom, controlDiameter + 2 * ringRoom);
}

QRectF TitleBarControl::circle() const
{
    const QRectF whole(
        QPointF((width() - controlDiameter) / 2.0, (height() - controlDiameter) / 2.0),
        QSizeF(controlDiameter, controlDiameter));
    return whole.adjusted(0.5, 0.5, -0.5, -0.5);
}

QPainterPath TitleBarControl::focusRingPath() const
{
    if (m_kind == Menu)
        return MomentaryButton::focusRingPath();
    // Round the circle, clear of its edge.
    QPainterPath path;
    const QRectF c = circle();
    path.addEllipse(c.center(), c.width() / 2 + 2.5, c.height() / 2 + 2.5);
    return path;
}

QColor TitleBarControl::_color(KaloPalette::Color name) const
{
    const auto* titleBarWindow = qobject_cast<const TitleBarWindow*>(window());
    return titleBarWindow ? titleBarWindow->kaloColor(name)
                          : KaloPalette::color(name, KaloPalette::Light);
}

void TitleBarControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFocusHighlight(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = window()->isActiveWindow();
    const bool hovered = mouseEntered();
    if (m_kind == Menu) {
        const QColor ink = _color(isDown()  ? KaloPalette::ControlPressed
                                  : hovered ? KaloPalette::ControlOver
                                            : KaloPalette::ControlIdle);
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        for (const double y : {4.5, 8.0, 11.5})
            painter.drawLine(QPointF(3, y), QPointF(width() - 3, y));
        return;
    }
    static const KaloPalette::Color fills[] = {
        KaloPalette::WindowClose, KaloPalette::WindowMinimise, KaloPalette::WindowZoom};
    // Grey while the window is in the background, as the window system's own buttons are.
    const bool lit = active || hovered;
    QColor fill = _color(lit ? fills[m_kind] : KaloPalette::WindowControlInactive);
    if (isDown())
        fill = fill.darker(115);
    const QRectF circle = this->circle();
    // A rim that stands out from the bar in either look, lit or not.
    painter.setPen(QPen(lit ? fill.darker(125) : _color(KaloPalette::WindowControlInactiveRim),
                        lit ? 0.8 : 1.0));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (!hovered)
        return;
    // The symbol shows under the pointer.
    painter.setPen(
        QPen(_color(KaloPalette::WindowControlSymbol), 1.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = circle.center();
    const double r = 2.6;
    switch (m_kind) {
    case Close:
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case Minimise:
        painter.drawLine(c + QPointF(-r - 0.5, 0), c + QPointF(r + 0.5, 0));
        break;
    case Zoom:
        painter.drawLine(c + QPointF(-r - 0.5, 0), c + QPointF(r + 0.5, 0));
        painter.drawLine(c + QPointF(0, -r - 0.5), c + QPointF(0, r + 0.5));
        break;
    case Menu:
        break;
    }
}

TitleBarWindow::TitleBarWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_titleBar(new TitleBar(this)),
      m_contentView(new QWidget(this)),
      m_closeButton(new TitleBarControl(TitleBarControl::Close, m_titleBar)),
      m_minimiseButton(new TitleBarControl(TitleBarControl::Minimise, m_titleBar)),
      m_zoomButton(new TitleBarControl(TitleBarControl::Zoom, m_titleBar)),
      m_menuButton(new TitleBarControl(TitleBarControl::Menu, m_titleBar))
{
    WindowAccessibility::install();
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_minimiseButton, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_zoomButton, &QAbstractButton::clicked, this, &TitleBarWindow::zoom);
    m_menuButton->move(0, (m_titleBarHeight - menuButtonSize) / 2);
    addRightAnchoredView(m_menuButton, menuButtonRight);
    _placeControls();
    connect(m_menuButton, &QAbstractButton::pressed, this, [this] {
        emit menuRequested(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
        m_menuButton->setDown(false);
    });
    _layout();
}

TitleBarWindow::~TitleBarWindow()
{
    if (m_overrideCursor)
        QApplication::restoreOverrideCursor();
}

void TitleBarWindow::setTitleBarHeight(int height)
{
    m_titleBarHeight = height;
    _layout();
}

QWidget* TitleBarWindow::titleBarView() const
{
    return m_titleBar;
}

void TitleBarWindow::addRightAnchoredView(QWidget* view, int rightMargin)
{
    view->setParent(m_titleBar);
    // The bar's width follows the window's at once, even before the window shows.
    _layout();
    m_titleBar->rightAnchored.append(view);
    m_titleBar->rightMargins.append(rightMargin);
    view->move(m_titleBar->width() - rightMargin - view->width(), view->y());
    view->show();
}

void TitleBarWindow::setButtonLayout(const WindowButtonLayout& layout)
{
    if (layout == m_buttonLayout)
        return;
    m_buttonLayout = layout;
    _placeControls();
}

int TitleBarWindow::_rightControlsWidth() const
{
    const qsizetype count = m_buttonLayout.right.size();
    return count == 0 ? 0 : int(count) * (controlDiameter + controlSpacing) + controlLeft / 2;
}

void TitleBarWindow::_placeControls()
{
    const auto controlFor = [this](WindowButtonLayout::Button button) {
        switch (button) {
        case WindowButtonLayout::Close:
            return m_closeButton;
        case WindowButtonLayout::Minimise:
            return m_minimiseButton;
        case WindowButtonLayout::Zoom:
            break;
        }
        return m_zoomButton;
    };
    QList<TitleBarControl*> shown;
    // Circles 8 points apart, the outermost 10 points from its end.
    const int y = (m_titleBarHeight - controlDiameter) / 2 - ringRoom;
    int x = controlLeft - ringRoom;
    for (const WindowButtonLayout::Button button : m_buttonLayout.left) {
        TitleBarControl* control = controlFor(button);
        control->move(x, y);
        shown.append(control);
        x += controlDiameter + controlSpacing;
    }
    x = m_titleBar->width() - controlLeft - controlDiameter - ringRoom;
    for (auto it = m_buttonLayout.right.crbegin(); it != m_buttonLayout.right.crend(); ++it) {
        const WindowButtonLayout::Button button = *it;
        TitleBarControl* control = controlFor(button);
        control->move(x, y);
        shown.append(control);
        x -= controlDiameter + controlSpacing;
    }
    for (TitleBarControl* control : {m_closeButton, m_minimiseButton, m_zoomButton})
        control->setVisible(shown.contains(control));
    // The keyboard meets them in their order on the screen, left to right, before the
    // application's views.
    std::sort(shown.begin(), shown.end(),
              [](const TitleBarControl* a, const TitleBarControl* b) { return a->x() < b->x(); });
    for (qsizetype i = 1; i < shown.size(); ++i)
        QWidget::setTabOrder(shown[i - 1], shown[i]);
    m_titleBar->placeRightAnchored();
}

void TitleBarWindow::zoom()
{
    // Maximised by the window manager's own means.
    if (isMaximized() || isFullScreen()) {
        showNormal();
        return;
    }
    if (m_unzoomedFrame) {
        setGeometry(*std::exchange(m_unzoomedFrame, std::nullopt));
        return;
    }
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    m_unzoomedFrame = geometry();
    setGeometry(screen->availableGeometry());
}

QRect TitleBarWindow::unzoomedFrame() const
{
    if (isMaximized())
        return normalGeometry();
    return m_unzoomedFrame.value_or(geometry());
}

void TitleBarWindow::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] {
        update();
        m_titleBar->update();
        for (TitleBarControl* control :
             {m_closeButton, m_minimiseButton, m_zoomButton, m_menuButton})
            control->update();
    });
}

void TitleBarWindow::_layout()
{
    const QRect inside = rect().adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    m_titleBar->setGeometry(inside.x(), inside.y(), inside.width(), m_titleBarHeight);
    m_contentView->setGeometry(inside.x(), inside.y() + m_titleBarHeight, inside.width(),
                               std::max(0, inside.height() - m_titleBarHeight));
}

void TitleBarWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _layout();
    if (!m_buttonLayout.right.isEmpty())
        _placeControls();
}

void TitleBarWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(kaloColor(KaloPalette::WindowBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TitleBarWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The title and the lights draw the window's activation, and nothing else repaints them
    // when it changes.
    if (event->type() == QEvent::ActivationChange)
        m_titleBar->update();
}

void TitleBarWindow::closeEvent(QCloseEvent* event)
{
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    emit windowWillClose();
    event->accept();
}

void TitleBarWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every mouse event of the window passes here before any view in it sees it, so the
    // edges can be taken wherever the views reach.
    if (!m_filterInstalled && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_filterInstalled = true;
    }
}

Qt::Edges TitleBarWindow::_edgesAt(const QPoint& position) const
{
    Qt::Edges edges;
    if (isMaximized() || isFullScreen())
        return edges;
    if (position.x() < edgeGrip)
        edges |= Qt::LeftEdge;
    if (position.x() >= width() - edgeGrip)
        edges |= Qt::RightEdge;
    if (position.y() < edgeGrip)
        edges |= Qt::TopEdge;
    if (position.y() >= height() - edgeGrip)
        edges |= Qt::BottomEdge;
    return edges;
}

void TitleBarWindow::_setResizeCursor(Qt::Edges edges)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    if (edges && !m_overrideCursor) {
        QApplication::setOverrideCursor(shape);
        m_overrideCursor = true;
    } else if (edges && m_overrideCursor) {
        QApplication::changeOverrideCursor(shape);
    } else if (!edges && m_overrideCursor) {
        QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
    }
}

bool TitleBarWindow::_manualResize(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonRelease) {
        m_resizeEdges = {};
        return true;
    }
    if (event->type() != QEvent::MouseMove)
        return true;
    const QPoint delta = (mouse->globalPosition() - m_resizeStart).toPoint();
    QRect frame = m_resizeStartFrame;
    const QSize minimum = minimumSize();
    if (m_resizeEdges & Qt::LeftEdge)
        frame.setLeft(std::min(frame.left() + delta.x(), frame.right() + 1 - minimum.width()));
    if (m_resizeEdges & Qt::RightEdge)
        frame.setRight(std::max(frame.right() + delta.x(), frame.left() + minimum.width() - 1));
    if (m_resizeEdges & Qt::TopEdge)
        frame.setTop(std::min(frame.top() + delta.y(), frame.bottom() + 1 - minimum.height()));
    if (m_resizeEdges & Qt::BottomEdge)
        frame.setBottom(std::max(frame.bottom() + delta.y(), frame.top() + minimum.height() - 1));
    setGeometry(frame);
    return true;
}

bool TitleBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (m_resizeEdges)
            return _manualResize(event);
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = _edgesAt(mouse->position().toPoint());
        if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton)
            _setResizeCursor(edges);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            edges) {
            // A frame resized by hand is no zoomed frame any more.
            m_unzoomedFrame.reset();
            if (!windowHandle()->startSystemResize(edges)) {
                m_resizeEdges = edges;
                m_resizeStart = mouse->globalPosition();
                m_resizeStartFrame = geometry();
            }
            return true;
        }
        break;
    }
    case QEvent::Leave:
        _setResizeCursor({});
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
