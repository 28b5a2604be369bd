// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QWidget>

class ImageMomentaryButton;
class TextMomentaryButton;

// What the menu-bar panel shows: the calculator above a strip with the dock-mode button at
// the left and the preferences and quit buttons at the right. The calculator becomes this
// view's child and goes with it.
class MenuBarContentView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize contentSize{460, 420};

    // Frames in the view's coordinates (origin at the top left).
    struct Frames {
        QRectF widgetView;
        QRectF dockModeButton;
        QRectF quitButton;
        QRectF preferencesButton;
    };
    // The quit button is as large as its text: its right end stays put, the preferences
    // button keeps its distance to the text's left end.
    static Frames frames(const QSizeF& content, const QSizeF& quitButtonSize);

    explicit MenuBarContentView(QWidget* widgetView, QWidget* parent = nullptr);

    QWidget* widgetView() const { return m_widgetView; }
    ImageMomentaryButton* dockModeButton() const { return m_dockModeButton; }
    TextMomentaryButton* quitButton() const { return m_quitButton; }
    ImageMomentaryButton* preferencesButton() const { return m_preferencesButton; }

    // The strip's buttons are tinted from the palette, the light colours without one.
    void setKaloPalette(const KaloPalette* palette);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _layout();
    void _applyColors();

    QWidget* m_widgetView;
    ImageMomentaryButton* m_dockModeButton;
    TextMomentaryButton* m_quitButton;
    ImageMomentaryButton* m_preferencesButton;
    QImage m_dockModeImage;
    QImage m_preferencesImage;
    KaloPaletteLink m_colors;
};
