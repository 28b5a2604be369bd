// SPDX-License-Identifier: GPL-3.0-or-later
#include "KaloPalette.h"

#include <array>
#include <cstdint>

namespace
{

// RRGGBBAA, as Kalo writes its colours.
QColor fromHex(std::uint32_t rrggbbaa)
{
    return QColor::fromRgba(QRgb((rrggbbaa & 0xff) << 24 | rrggbbaa >> 8));
}

struct Pair {
    std::uint32_t light;
    std::uint32_t dark;
};

// The light column is the look Kalo has always had. The dark one keeps its contrasts the other
// way round: the text and results light on a near-black ground, the controls brightening where
// the light ones darken (under the pointer, pressed), surfaces that stand out a shade lighter.
constexpr std::array<Pair, KaloPalette::HelpLink + 1> colors{{
    /* Text */ {0x111111ff, 0xe6e6e6ff},
    /* TextBackground */ {0xffffffff, 0x1e1e1eff},
    /* Result */ {0x111111ff, 0xe6e6e6ff},
    /* ResultOver */ {0x111111ff, 0xe6e6e6ff},
    /* ResultPressed */ {0x0000ffff, 0x4aa0ffff},
    /* ColumnSeparator */ {0x000000ff, 0xe6e6e6ff},
    /* WindowBackground */ {0xffffffff, 0x1e1e1eff},
    /* WindowBorder */ {0xb4b4b4ff, 0x505050ff},
    /* TitleBarTop */ {0xf7f7f7ff, 0x3c3c3cff},
    /* TitleBarBottom */ {0xeaeaeaff, 0x323232ff},
    /* TitleBarSeparator */ {0xd2d2d2ff, 0x141414ff},
    /* Title */ {0x4d4d4dff, 0xddddddff},
    /* TitleInactive */ {0xa0a0a0ff, 0x808080ff},
    /* WindowClose */ {0xff5f57ff, 0xff5f57ff},
    /* WindowMinimise */ {0xfebc2eff, 0xfebc2eff},
    /* WindowZoom */ {0x28c840ff, 0x28c840ff},
    // Grey in the background, yet at a contrast of 3:1 to the dark bar, its rim more.
    /* WindowControlInactive */ {0xd0d0d0ff, 0x888888ff},
    /* WindowControlInactiveRim */ {0xa6a6a6ff, 0xa6a6a6ff},
    /* WindowControlSymbol */ {0x00000096, 0x00000096},
    /* TitleBarArrow */ {0x333333ff, 0xdcdcdcff},
    /* TitleBarArrowDisabled */ {0x888888ff, 0x6e6e6eff},
    /* ControlIdle */ {0x888888ff, 0x8c8c8cff},
    /* ControlOver */ {0x555555ff, 0xc2c2c2ff},
    /* ControlPressed */ {0x000000ff, 0xffffffff},
    /* PanelBody */ {0xffffffff, 0x1e1e1eff},
    /* SheetBackground */ {0xffffffff, 0x262626ff},
    /* SheetBorder */ {0xb4b4b4ff, 0x505050ff},
    /* SheetText */ {0x333333ff, 0xd0d0d0ff},
    /* HelpBackground */ {0xffffffff, 0x1e1e1eff},
    /* HelpText */ {0x333333ff, 0xd0d0d0ff},
    /* HelpLink */ {0x0000ffff, 0x6cb4ffff},
}};

} // namespace

KaloPalette::KaloPalette(Appearance appearance, QObject* parent)
    : QObject(parent), m_appearance(appearance)
{
}

void KaloPalette::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    emit appearanceChanged(appearance);
}

QColor KaloPalette::color(Color name, Appearance appearance)
{
    const Pair& pair = colors.at(std::size_t(name));
    return fromHex(appearance == Dark ? pair.dark : pair.light);
}

QPalette KaloPalette::darkWidgetPalette()
{
    const QColor text = fromHex(0xe6e6e6ff);
    const QColor disabledText = fromHex(0x7a7a7aff);
    QPalette palette(fromHex(0x3c3c3cff), fromHex(0x323232ff));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, color(TextBackground, Dark));
    palette.setColor(QPalette::AlternateBase, fromHex(0x282828ff));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, fromHex(0xff6b6bff));
    palette.setColor(QPalette::Light, fromHex(0x505050ff));
    palette.setColor(QPalette::Midlight, fromHex(0x444444ff));
    palette.setColor(QPalette::Mid, fromHex(0x2a2a2aff));
    palette.setColor(QPalette::Dark, fromHex(0x1a1a1aff));
    palette.setColor(QPalette::Shadow, fromHex(0x000000ff));
    palette.setColor(QPalette::Highlight, fromHex(0x2f6fd6ff));
    palette.setColor(QPalette::HighlightedText, fromHex(0xffffffff));
    palette.setColor(QPalette::Link, color(HelpLink, Dark));
    palette.setColor(QPalette::LinkVisited, fromHex(0xb58cffff));
    palette.setColor(QPalette::ToolTipBase, fromHex(0x3c3c3cff));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, fromHex(0x8c8c8cff));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, fromHex(0x3c3c3cff));
    return palette;
}

bool KaloPalette::isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

void KaloPaletteLink::follow(const KaloPalette* palette, QObject* receiver,
                             std::function<void()> changed)
{
    QObject::disconnect(m_connection);
    m_palette = palette;
    if (palette)
        m_connection = QObject::connect(palette, &KaloPalette::appearanceChanged, receiver,
                                        [changed] { changed(); });
    changed();
}

KaloPalette::Appearance KaloPaletteLink::appearance() const
{
    return m_palette ? m_palette->appearance() : KaloPalette::Light;
}

QColor KaloPaletteLink::color(KaloPalette::Color name) const
{
    return KaloPalette::color(name, appearance());
}
