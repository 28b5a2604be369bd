// SPDX-License-Identifier: GPL-3.0-or-later
// The menu-bar panel on a real X server without a compositing manager, as many X11 desktops
// run: what lies around its body and arrow must show through, never black; and a panel kept
// from one showing to the next follows a compositing manager that starts or stops meanwhile.
#include "AttachedPanelWindow.h"
#include "GuiTestMain.h"
#include "PanelPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace
{

// Holds the selection by which a compositing manager announces itself on screen 0, for as
// long as it lives: to the panel, a compositor runs.
class CompositorStandIn
{
public:
    CompositorStandIn()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S0";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                m_connection,
                xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr),
            &std::free);
        m_atom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        xcb_set_selection_owner(m_connection, m_window, m_atom, XCB_CURRENT_TIME);
        _sync();
    }
    ~CompositorStandIn()
    {
        xcb_set_selection_owner(m_connection, XCB_WINDOW_NONE, m_atom, XCB_CURRENT_TIME);
        xcb_destroy_window(m_connection, m_window);
        _sync();
    }
    CompositorStandIn(const CompositorStandIn&) = delete;
    CompositorStandIn& operator=(const CompositorStandIn&) = delete;

private:
    // Waits until the server has done what was sent.
    void _sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_atom;
};

} // namespace

class PanelX11Test : public QObject
{
    Q_OBJECT
private slots:
    void surroundingsShowThrough_data();
    void surroundingsShowThrough();
    void followsTheCompositorBetweenShowings();
};

void PanelX11Test::surroundingsShowThrough_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::newRow("below a top panel") << QRect(700, 0, 24, 24);
    QTest::newRow("above a bottom panel") << QRect(1300, 876, 24, 24);
}

void PanelX11Test::surroundingsShowThrough()
{
    QFETCH(QRect, icon);
    // A red backdrop stands in for the desktop, so black can only come from the panel.
    QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop.setStyleSheet(QStringLiteral("background: red"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    backdrop.setGeometry(screen);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

    auto* content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: white"));
    const PanelPlacement::Placement placement =
        PanelPlacement::place(icon, screen, screen, QSize(300, 200));
    AttachedPanelWindow panel(content);
    panel.setPlacement(placement);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    const QPoint origin = placement.frame.topLeft();
    const QRect body = placement.body.translated(origin);
    const QPoint tip = placement.arrowTip + origin;
    const int towardsBody = placement.above ? -1 : 1;
    const auto pixel = [](const QImage& image, QPoint at) { return image.pixelColor(at).rgb(); };
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    QImage image;
    // The X server draws when it gets round to it; the picture settles quickly.
    QTRY_VERIFY_WITH_TIMEOUT((image = QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                              pixel(image, body.center()) == white),
                             30000);
    // The body and the arrow just off its tip.
    QCOMPARE(pixel(image, body.topLeft() + QPoint(8, 8)), white);
    QCOMPARE(pixel(image, tip + QPoint(0, 3 * towardsBody)), white);
    // Round corners and the strip beside the arrow show the backdrop.
    QCOMPARE(pixel(image, body.topLeft()), red);
    QCOMPARE(pixel(image, body.bottomRight()), red);
    QCOMPARE(pixel(image, tip + QPoint(-14, 8 * towardsBody)), red);
    QCOMPARE(pixel(image, tip + QPoint(14, 8 * towardsBody)), red);
    QCOMPARE(pixel(image, tip + QPoint(-40, 2 * towardsBody)), red);
}

void PanelX11Test::followsTheCompositorBetweenShowings()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const PanelPlacement::Placement placement =
        PanelPlacement::place(QRect(700, 0, 24, 24), screen, screen, QSize(300, 200));
    AttachedPanelWindow panel(new QWidget);
    // Placed while hidden and shown: blended by the compositor, or cut out by a mask.
    const auto showsAs = [&](bool translucent) {
        panel.setPlacement(placement);
        QCOMPARE(panel.isTranslucent(), translucent);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.windowHandle()->format().hasAlpha(), translucent);
        QCOMPARE(panel.mask().isEmpty(), translucent);
        QCOMPARE(panel.geometry(), placement.frame);
        panel.hide();
    };
    showsAs(false);
    {
        CompositorStandIn compositor;
        showsAs(true);
        // Shown, the panel keeps the window it has until it hides.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    panel.setPlacement(placement);
    QVERIFY(panel.isTranslucent());
    panel.hide();
    showsAs(false);
}

KALO_TEST_MAIN(PanelX11Test)
#include "tst_panel_x11.moc"
