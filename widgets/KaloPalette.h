// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloWidgetsExport.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

// Kalo's own colours, by name, for the light and the dark appearance: the one place that knows
// them. Its holder sets the appearance; the views that paint in these colours follow it
// (KaloPaletteLink) and repaint when it changes.
class KALO_WIDGETS_EXPORT KaloPalette : public QObject
{
    Q_OBJECT
public:
    enum Appearance { Light, Dark };
    Q_ENUM(Appearance)

    enum Color {
        // The calculator: its text and background, the results, the column separator.
        Text,
        TextBackground,
        Result,
        ResultOver,
        ResultPressed,
        ColumnSeparator,
        // The dock window: its background and border, the title bar and its buttons.
        WindowBackground,
        WindowBorder,
        TitleBarTop,
        TitleBarBottom,
        TitleBarSeparator,
        Title,
        TitleInactive,
        // The close, minimise and zoom circles, grey while the window is in the background, and
        // the symbols they show under the pointer.
        WindowClose,
        WindowMinimise,
        WindowZoom,
        WindowControlInactive,
        WindowControlInactiveRim,
        WindowControlSymbol,
        TitleBarArrow,
        TitleBarArrowDisabled,
        // The title bar's menu button and the panel's strip: idle, under the pointer, pressed.
        ControlIdle,
        ControlOver,
        ControlPressed,
        // The menu-bar panel's body and arrow.
        PanelBody,
        // The welcome sheet and the help window.
        SheetBackground,
        SheetBorder,
        SheetText,
        HelpBackground,
        HelpText,
        HelpLink,
    };
    Q_ENUM(Color)

    explicit KaloPalette(Appearance appearance = Light, QObject* parent = nullptr);

    Appearance appearance() const { return m_appearance; }
    // Tells the followers when the appearance changes.
    void setAppearance(Appearance appearance);
    QColor color(Color name) const { return color(name, m_appearance); }
    static QColor color(Color name, Appearance appearance);

    // A palette for Qt's own widgets (menus, dialogs, scroll bars, the preferences) in the
    // dark appearance, made of Kalo's dark colours.
    static QPalette darkWidgetPalette();
    // Whether a palette of Qt's widgets is dark: its window colour decides.
    static bool isDark(const QPalette& palette);

signals:
    void appearanceChanged(KaloPalette::Appearance appearance);

private:
    Appearance m_appearance;
};

// A view's hold on Kalo's palette: the colours it names, the light ones until it is given a
// palette, and a call each time they change.
class KALO_WIDGETS_EXPORT KaloPaletteLink
{
public:
    // Follows the palette (none: the light colours) and calls changed now and at each change
    // for as long as the receiver lives.
    void follow(const KaloPalette* palette, QObject* receiver, std::function<void()> changed);
    const KaloPalette* palette() const { return m_palette; }
    KaloPalette::Appearance appearance() const;
    QColor color(KaloPalette::Color name) const;

private:
    QPointer<const KaloPalette> m_palette;
    QMetaObject::Connection m_connection;
};
