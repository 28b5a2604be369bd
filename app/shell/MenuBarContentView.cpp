// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarContentView.h"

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

// Idle, under the pointer and pressed, as the strip's text button.
void tint(ImageMomentaryButton* button, const QImage& image, const KaloPaletteLink& colors)
{
    button->setDefaultImage(tintImageWithColor(image, colors.color(KaloPalette::ControlIdle)));
    button->setOverDefaultImage(tintImageWithColor(image, colors.color(KaloPalette::ControlOver)));
    button->setClickedImage(tintImageWithColor(image, colors.color(KaloPalette::ControlPressed)));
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

    m_dockModeImage = buttonImage(QStringLiteral("downarrow"), dockModeButtonFrame.size());
    m_dockModeButton = new ImageMomentaryButton(this);
    m_dockModeButton->setToolTip(tr("Switch to dock"));
    m_dockModeButton->setAccessibleName(m_dockModeButton->toolTip());

    m_quitButton = new TextMomentaryButton(this);
    m_quitButton->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 14));
    m_quitButton->setText(tr("Quit"));

    m_preferencesImage = buttonImage(QStringLiteral("cogwheel"), preferencesButtonSize);
    m_preferencesButton = new ImageMomentaryButton(this);
    m_preferencesButton->setToolTip(tr("Preferences"));
    m_preferencesButton->setAccessibleName(m_preferencesButton->toolTip());
    // Tab goes along the strip from left to right, whatever the order of making.
    setTabOrder(m_dockModeButton, m_preferencesButton);
    setTabOrder(m_preferencesButton, m_quitButton);

    setKaloPalette(nullptr);
    _layout();
}

void MenuBarContentView::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] { _applyColors(); });
}

void MenuBarContentView::_applyColors()
{
    tint(m_dockModeButton, m_dockModeImage, m_colors);
    tint(m_preferencesButton, m_preferencesImage, m_colors);
    m_quitButton->setDefaultColor(m_colors.color(KaloPalette::ControlIdle));
    m_quitButton->setOverColor(m_colors.color(KaloPalette::ControlOver));
    m_quitButton->setClickedColor(m_colors.color(KaloPalette::ControlPressed));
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
