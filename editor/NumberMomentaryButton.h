// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "LocaleNumberFormatter.h"
#include "TextMomentaryButton.h"

#include <QLocale>

#include <memory>
#include <optional>

// One line's result: formats its Decimal in the locale's decimal style with at most the
// chosen fraction digits, shows "..." when the integer part is too wide for the column, and
// copies the full value when clicked.
class NumberMomentaryButton : public TextMomentaryButton
{
    Q_OBJECT
public:
    explicit NumberMomentaryButton(QWidget* parent = nullptr);

    const std::optional<Decimal>& numberValue() const { return m_numberValue; }
    // Equal values change nothing; setting no value always refreshes.
    void setNumberValue(const std::optional<Decimal>& value);
    double maximumFractionDigits() const { return m_maximumFractionDigits; }
    // Always refreshes.
    void setMaximumFractionDigits(double digits);
    double mainPartMaximumSize() const { return m_mainPartMaximumSize; }
    // Refreshes only when the size shrinks.
    void setMainPartMaximumSize(double size);
    // Drawn width of the integer part of the last value that fitted.
    double decimalSeparatorOffset() const { return m_decimalSeparatorOffset; }

    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);

    // The value as it goes to the clipboard: never "...", ordinary spaces; none without value.
    std::optional<QString> stringValue() const;
    // The click: the copy form goes to the clipboard as plain text.
    void buttonClicked();

private:
    void _updateButton();
    const LocaleNumberFormatter& _formatter() const;

    std::optional<Decimal> m_numberValue;
    double m_maximumFractionDigits = 2.0;
    double m_mainPartMaximumSize = 50.0;
    double m_decimalSeparatorOffset = 0;
    QLocale m_locale = QLocale::system();
    mutable std::unique_ptr<LocaleNumberFormatter> m_formatter;
};
