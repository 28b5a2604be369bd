// SPDX-License-Identifier: GPL-3.0-or-later
// The menu-bar panel on a real X server without a compositing manager, as many X11 desktops
// run: what lies around its body and arrow must show through, never black.
#include "AttachedPanelWindow.h"
#include "PanelPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class PanelX11Test : public QObject
{
    Q_OBJECT
private slots:
    void surroundingsShowThrough_data();
    void surroundingsShowThrough();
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

    QWidget content;
    content.setStyleSheet(QStringLiteral("background: white"));
    const PanelPlacement::Placement placement =
        PanelPlacement::place(icon, screen, screen, QSize(300, 200));
    AttachedPanelWindow panel(&content, placement);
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

QTEST_MAIN(PanelX11Test)
#include "tst_panel_x11.moc"
