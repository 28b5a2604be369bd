// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppearanceController.h"

#include "ContrastStyle.h"
#include "DesktopColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>

namespace
{

const QString desktopSetting = QStringLiteral("desktop");
const QString lightSetting = QStringLiteral("light");
const QString darkSetting = QStringLiteral("dark");

} // namespace

AppearanceController::AppearanceController(KaloPalette& palette, DesktopColorScheme& desktop,
                                           QObject* parent)
    : QObject(parent), m_palette(palette), m_desktop(desktop)
{
    // Before anything listens to the palette: the style comes with one.
    ContrastStyle::install();
    connect(&m_desktop, &DesktopColorScheme::changed, this, &AppearanceController::_apply);
    // A desktop that tells its wish only through its palette changes it live as well.
    qApp->installEventFilter(this);
    _apply();
}

AppearanceController::~AppearanceController()
{
    qApp->removeEventFilter(this);
}

AppearanceController::Preference AppearanceController::preferenceFromSetting(const QString& value)
{
    if (value == lightSetting)
        return Light;
    if (value == darkSetting)
        return Dark;
    return MatchDesktop;
}

QString AppearanceController::settingFromPreference(Preference preference)
{
    switch (preference) {
    case Light:
        return lightSetting;
    case Dark:
        return darkSetting;
    case MatchDesktop:
        break;
    }
    return desktopSetting;
}

void AppearanceController::setPreference(Preference preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    _apply();
}

bool AppearanceController::_desktopPaletteIsDark() const
{
    // While Kalo's palette is in place, the desktop's is the one seen before.
    if (!m_overridesWidgetPalette)
        m_desktopPaletteDark = KaloPalette::isDark(QGuiApplication::palette());
    return m_desktopPaletteDark;
}

KaloPalette::Appearance AppearanceController::desktopAppearance() const
{
    switch (m_desktop.scheme().value_or(DesktopColorScheme::NoPreference)) {
    case DesktopColorScheme::PreferDark:
        return KaloPalette::Dark;
    case DesktopColorScheme::PreferLight:
        return KaloPalette::Light;
    case DesktopColorScheme::NoPreference:
        break;
    }
    return _desktopPaletteIsDark() ? KaloPalette::Dark : KaloPalette::Light;
}

void AppearanceController::_apply()
{
    if (m_applying)
        return;
    m_applying = true;
    KaloPalette::Appearance appearance = desktopAppearance();
    if (m_preference != MatchDesktop)
        appearance = m_preference == Dark ? KaloPalette::Dark : KaloPalette::Light;
    m_palette.setAppearance(appearance);

    const bool dark = appearance == KaloPalette::Dark;
    if (m_overridesWidgetPalette && dark == m_desktopPaletteDark) {
        // Back to the desktop's own palette, which follows the desktop again.
        QApplication::setPalette(QPalette());
        m_overridesWidgetPalette = false;
    }
    // The desktop's may have changed its kind while Kalo's was in place.
    if (!m_overridesWidgetPalette && dark != _desktopPaletteIsDark()) {
        QApplication::setPalette(dark ? KaloPalette::darkWidgetPalette()
                                      : QApplication::style()->standardPalette());
        m_overridesWidgetPalette = true;
    }
    m_applying = false;
}

bool AppearanceController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_applying &&
        !m_overridesWidgetPalette)
        _apply();
    return QObject::eventFilter(watched, event);
}
