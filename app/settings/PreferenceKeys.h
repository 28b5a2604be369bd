// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The keys of the user's preferences in the settings store, shared by the start-up that reads
// them, the preferences window that writes them and the mode switch.
namespace PreferenceKeys
{

inline const QString firstRun = QStringLiteral("firstRun");
inline const QString dockFont = QStringLiteral("dockFont");
inline const QString menuBarFont = QStringLiteral("menuBarFont");
inline const QString maximumFractDigits = QStringLiteral("maximumFractDigits");
// What "maximumFractDigits" answers until the user chooses.
inline constexpr int defaultMaximumFractDigits = 2;
inline const QString hotkey = QStringLiteral("hotkey");
inline const QString menuBarMode = QStringLiteral("menuBarMode");
inline const QString appearance = QStringLiteral("appearance");
// The folder of the file last imported or exported, where the file dialog opens next.
inline const QString fileDialogFolder = QStringLiteral("fileDialogFolder");
// Which exchange rates Kalo fetches: "off" (the default: none) or "ecb", the European Central
// Bank's daily reference rates; and the address they are fetched from.
inline const QString exchangeRates = QStringLiteral("exchangeRates");
inline const QString exchangeRatesURL = QStringLiteral("exchangeRatesURL");

} // namespace PreferenceKeys
