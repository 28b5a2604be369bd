// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarContentView.h"

#include "ColorFromHexRGB.h"
#include "EditorFonts.h"
#include "ImageMomentaryButton.h"
#include "TextMomentaryButton.h"
#include "TintImageWithColor.h"

#include <QImage>
#include <QImageReader>

namespace
{

// The strip's measures, counted from the bottom edge up as the panel's design gives them.
constexpr double stripHeight = 35;
constexpr double topMargin = 6;
constexpr QRectF dockModeButtonFrame{8, 8, 18, 18};
constexpr double quitButtonRightMargin = 16;
constexpr double quitButtonBottom = 10;
constexpr double preferencesButtonOffset = 30;
constexpr QSizeF preferencesButtonSize{22, 22};
constexpr double preferencesButtonBottom = 8;

constexpr const char* idleColor = "888888";
constexpr const char* overColor = "555555";
constexpr const char* pressedColor = "000000";

// A frame given with its origin at the bottom left, turned to the top-left origin.
QRectF fromBottom(const QRectF& frame, double height)
{
    return QRectF(frame.x(), height - frame.y() - frame.height(), frame.width(), frame.height());
}

// The SVG drawn at twice the button's size, so it stays sharp on a doubled screen.
QImage buttonImage(const QString& name, const QSizeF& size)
{
    QImageReader reader(QStringLiteral(":/images/%1.svg").arg(name));
    reader.setScaledSize((size * 2).toSize());
    QImage image = reader.read();
    image.setDevicePixelRatio(2);
    return image;
}

ImageMomentaryButton* tintedButton(const QString& name, const QSizeF& size, QWidget* parent)
{
    const QImage image = buttonImage(name, size);
    auto* button = new ImageMomentaryButton(parent);
    button->setDefaultImage(tintImageWithColor(image, colorFromHexRGB(QLatin1String(idleColor))));
    button->setOverDefaultImage(
        tintImageWithColor(image, colorFromHexRGB(QLatin1String(overColor))));
    button->setClickedImage(
        tintImageWithColor(image, colorFromHexRGB(QLatin1String(pressedColor))));
    return button;
}

} // namespace

MenuBarContentView::Frames MenuBarContentView::frames(const QSizeF& content,
                                                      const QSizeF& quitButtonSize)
{
    const double height = content.height();
    Frames frames;
    frames.widgetView = fromBottom(
        QRectF(0, stripHeight, content.width(), height - stripHeight - topMargin), height);
    frames.dockModeButton = fromBottom(dockModeButtonFrame, height);
    const double quitX = content.width() - quitButtonSize.width() - quitButtonRightMargin;
    frames.quitButton =
        fromBottom(QRectF(QPointF(quitX, quitButtonBottom), quitButtonSize), height);
    frames.preferencesButton =
        fromBottom(QRectF(QPointF(quitX - preferencesButtonOffset, preferencesButtonBottom),
                          preferencesButtonSize),
                   height);
    return frames;
}

MenuBarContentView::MenuBarContentView(QWidget* widgetView, QWidget* parent)
    : QWidget(parent), m_widgetView(widgetView)
{
    resize(contentSize);
    m_widgetView->setParent(this);

    m_dockModeButton = tintedButton(QStringLiteral("downarrow"), dockModeButtonFrame.size(), this);
    m_dockModeButton->setToolTip(tr("Switch to dock"));
    m_dockModeButton->setAccessibleName(m_dockModeButton->toolTip());

    m_quitButton = new TextMomentaryButton(this);
    m_quitButton->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 14));
    m_quitButton->setDefaultColor(colorFromHexRGB(QLatin1String(idleColor)));
    m_quitButton->setOverColor(colorFromHexRGB(QLatin1String(overColor)));
    m_quitButton->setClickedColor(colorFromHexRGB(QLatin1String(pressedColor)));
    m_quitButton->setText(tr("Quit"));

    m_preferencesButton = tintedButton(QStringLiteral("cogwheel"), preferencesButtonSize, this);
    m_preferencesButton->setToolTip(tr("Preferences"));
    m_preferencesButton->setAccessibleName(m_preferencesButton->toolTip());
    // Tab goes along the strip from left to right, whatever the order of making.
    setTabOrder(m_dockModeButton, m_preferencesButton);
    setTabOrder(m_preferencesButton, m_quitButton);

    _layout();
}

void MenuBarContentView::resizeEvent(QResizeEvent*)
{
    _layout();
}

void MenuBarContentView::_layout()
{
    const Frames frames = MenuBarContentView::frames(size(), m_quitButton->intrinsicContentSize());
    m_widgetView->setGeometry(frames.widgetView.toRect());
    m_dockModeButton->setGeometry(frames.dockModeButton.toRect());
    m_quitButton->setFrame(frames.quitButton);
    m_preferencesButton->setGeometry(frames.preferencesButton.toRect());
}
