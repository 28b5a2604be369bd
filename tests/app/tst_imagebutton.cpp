// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's own look: colours from hexadecimal text, tinted images, and the image button's
// states and clicks with real mouse events on the offscreen platform.
#include "ColorFromHexRGB.h"
#include "GuiTestMain.h"
#include "ImageMomentaryButton.h"
#include "TintImageWithColor.h"

#include <QPainter>
#include <QTest>

namespace
{

// A black arrow-like shape on a transparent ground: a filled triangle with soft edges.
QImage blackShape()
{
    // In the premultiplied format black is zero in each colour channel whatever its opacity, so
    // the triangle lives in the alpha channel alone.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the ground must be cleared before anything is drawn on
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The slanted sides get partly opaque pixels this way; tintKeepsShape fails if it finds none.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({QPointF(10, 2), QPointF(18, 17), QPointF(2, 17)}));
    return image;
}

// One flat colour per image makes an image comparison enough to tell which state's image the
// button draws.
QImage solid(const QColor& color)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

struct Delegate : ImageMomentaryButtonDelegate {
    void buttonClicked(ImageMomentaryButton*) override { ++clicks; }
    int clicks = 0;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The tests share no state: each builds its own window and button.
class TestImageButton : public QObject
{
    Q_OBJECT
private slots:
    void colors_data();
    void colors();
    void tintKeepsShape();
    void states_data();
    void states();
    void clickActs();
    void releaseOutsideDoesNotAct();
    void disabledDoesNotAct();
    void pressStaysInTheButton_data();
    void pressStaysInTheButton();
};

// The rows fix the reading rule: up to six digits are one right-aligned RGB number with full
// opacity, while eight digits carry the alpha in the last two.
void TestImageButton::colors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("six digits") << "888888" << QColor(136, 136, 136, 255);
    // 0x80 is 128. QColor's own eight-digit names put the alpha first, so this text must not be
    // handed to them as it is.
    QTest::newRow("eight digits, alpha last") << "ff000080" << QColor(255, 0, 0, 128);
    QTest::newRow("upper case") << "FFA0B1" << QColor(255, 160, 177, 255);
    QTest::newRow("0x prefix, six digits") << "0x333333" << QColor(51, 51, 51, 255);
    QTest::newRow("0X prefix, eight digits") << "0X00ff0040" << QColor(0, 255, 0, 64);
    // Four digits are read, giving 0x0088ff: the missing high digits count as zero, so red is 0
    // and the digits are not taken as starting with red.
    QTest::newRow("stops at a non-digit") << "88ffzz" << QColor(0, 0x88, 0xff, 255);
    QTest::newRow("six digits then text") << "123456 and more" << QColor(0x12, 0x34, 0x56, 255);
    QTest::newRow("empty") << "" << QColor(0, 0, 0, 255);
    QTest::newRow("no digits") << "zz" << QColor(0, 0, 0, 255);
    QTest::newRow("prefix only") << "0x" << QColor(0, 0, 0, 255);
    // Twelve digits overflow 32 bits. The value sticks at ffffffff, opaque white; keeping just the
    // low 32 bits would give 56789abc instead.
    QTest::newRow("too many digits saturate") << "123456789abc" << QColor(255, 255, 255, 255);
}

void TestImageButton::colors()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    QCOMPARE(colorFromHexRGB(text).rgba(), expected.rgba());
}

void TestImageButton::tintKeepsShape()
{
    const QImage source = blackShape();
    // A deep copy: with shared pixels, a write that went past QImage's detaching would change both
    // sides of the comparison below.
    const QImage before = source.copy();
    const QImage tinted = tintImageWithColor(source, colorFromHexRGB(u"888888"));
    QCOMPARE(source, before);
    QCOMPARE(tinted.size(), source.size());
    int edgePixels = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QColor was = source.pixelColor(x, y);
            const QColor now = tinted.pixelColor(x, y);
            QCOMPARE(now.alpha(), was.alpha());
            // A fully transparent pixel has no colour to check, and its zero alpha would be the
            // divisor in the tolerance.
            if (was.alpha() == 0)
                continue;
            // Soft edges keep their partial opacity and take the colour.
            if (was.alpha() < 255)
                ++edgePixels;
            // Premultiplied pixels of little opacity round their colour coarsely.
            const int tolerance = 1 + 255 / was.alpha();
            // At alpha 10, 136 is stored as 5 and reads back as about 128, well inside the
            // tolerance of 1 + 25 = 26; at alpha 255 the tolerance is 2. The three channels must
            // agree exactly, since equal values round alike.
            QVERIFY2(qAbs(now.red() - 136) <= tolerance && now.red() == now.green() &&
                         now.green() == now.blue(),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // Without soft pixels the loop would have passed without testing partial opacity at all.
    QVERIFY(edgePixels > 0);
}

void TestImageButton::states_data()
{
    QTest::addColumn<bool>("withAllImages");
    QTest::newRow("all four images") << true;
    // With no other image set, every state must fall back to the default one.
    QTest::newRow("default image only") << false;
}

void TestImageButton::states()
{
    QFETCH(bool, withAllImages);
    QWidget window;
    window.resize(100, 100);
    // The button is declared after its parent and so destroyed first, which takes it off the
    // parent's child list. In the reverse order the parent would delete an object on the stack.
    ImageMomentaryButton button(QRect(10, 10, 20, 20), &window);
    const QImage idle = solid(Qt::black);
    button.setDefaultImage(idle);
    if (withAllImages) {
        button.setOverDefaultImage(solid(Qt::red));
        button.setClickedImage(solid(Qt::green));
        button.setDisabledImage(solid(Qt::gray));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(button.imageState(), ImageMomentaryButton::Idle);

    // The button's corner is at 10,10, so its local point 5,5 is 15,15 in the window. Sending the
    // event by hand keeps the test independent of where the pointer really is.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(&button, &enter);
    QCOMPARE(button.imageState(), ImageMomentaryButton::Over);
    QCOMPARE(button.drawnImage(), withAllImages ? solid(Qt::red) : idle);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button.imageState(), ImageMomentaryButton::Pressed);
    QCOMPARE(button.drawnImage(), withAllImages ? solid(Qt::green) : idle);
    // Released inside: the idle image shows, yet the pointer still counts as inside.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button.imageState(), ImageMomentaryButton::Idle);
    QVERIFY(button.mouseEntered());
    // The pointer still counts as inside here, so this also shows that being disabled wins over
    // the pointer's state.
    button.setEnabled(false);
    QCOMPARE(button.imageState(), ImageMomentaryButton::Disabled);
    QCOMPARE(button.drawnImage(), withAllImages ? solid(Qt::gray) : idle);
}

void TestImageButton::clickActs()
{
    QWidget window;
    ImageMomentaryButton button(QRect(0, 0, 20, 20), &window);
    button.setDefaultImage(solid(Qt::black));
    Delegate delegate;
    button.setDelegate(&delegate);
    int actions = 0;
    ImageMomentaryButton* argument = nullptr;
    button.setAction([&](ImageMomentaryButton* sender) {
        ++actions;
        argument = sender;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // Delegate and action are both told of each click; setting one does not replace the other.
    QCOMPARE(delegate.clicks, 2);
    QCOMPARE(actions, 2);
    QCOMPARE(argument, &button);

    // A target that is gone takes the action with it.
    auto* target = new QObject;
    button.setTarget(target);
    // Nothing is called on the button between the deletion and the next click, so it has to notice
    // by itself that the target is gone.
    delete target;
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(actions, 2);
}

void TestImageButton::releaseOutsideDoesNotAct()
{
    QWidget window;
    // The window must be larger than the button, so that 60,60 is outside the button yet still in
    // the window.
    window.resize(100, 100);
    ImageMomentaryButton button(QRect(0, 0, 20, 20), &window);
    button.setDefaultImage(solid(Qt::black));
    button.setOverDefaultImage(solid(Qt::red));
    int actions = 0;
    button.setAction([&](ImageMomentaryButton*) { ++actions; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(button.imageState(), ImageMomentaryButton::Pressed);
    // Dragged out with the button held: the idle image, not the pressed one.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 60), button.mapToGlobal(QPointF(60, 60)),
                     Qt::NoButton, Qt::LeftButton, {});
    // While a mouse button is held, Qt sends moves to the widget that was pressed, in that
    // widget's coordinates, even from outside it. Hence the button gets the drag and the release
    // itself.
    QCoreApplication::sendEvent(&button, &drag);
    QCOMPARE(button.imageState(), ImageMomentaryButton::Idle);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(actions, 0);
    // The release must end the press even though it triggers nothing.
    QVERIFY(!button.mouseDown());
}

void TestImageButton::disabledDoesNotAct()
{
    QWidget window;
    ImageMomentaryButton button(QRect(0, 0, 20, 20), &window);
    button.setDefaultImage(solid(Qt::black));
    int actions = 0;
    button.setAction([&](ImageMomentaryButton*) { ++actions; });
    button.setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(actions, 0);
}

void TestImageButton::pressStaysInTheButton_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << true;
    QTest::newRow("left, disabled") << Qt::LeftButton << false;
}

// A press on the button never reaches the view below it, which might move the window; nor
// does a double click, which would zoom it.
void TestImageButton::pressStaysInTheButton()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, enabled);
    // Qt passes an ignored mouse event on to the parent widget. Both handlers raise the same
    // counter, so either kind getting through makes it nonzero.
    struct Below : QWidget {
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void mouseDoubleClickEvent(QMouseEvent*) override { ++presses; }
        int presses = 0;
    } below;
    below.resize(100, 30);
    ImageMomentaryButton button(QRect(70, 5, 20, 20), &below);
    button.setDefaultImage(solid(Qt::black));
    button.setEnabled(enabled);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    QTest::mouseClick(&button, mouseButton, {}, QPoint(10, 10));
    QTest::mouseDClick(&button, mouseButton, {}, QPoint(10, 10));
    QCOMPARE(below.presses, 0);
    // The control: 10,10 lies left of the button, which starts at x 70, so this click must be
    // counted. It proves that the zero above is not due to a counter that never moves.
    QTest::mouseClick(&below, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(below.presses, 1);
}

KALO_TEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
