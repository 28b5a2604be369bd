// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decimal.h"
#include "LocaleNumberFormatter.h"
#include "TextMomentaryButton.h"

#include <QLocale>

#include <cstdint>
#include <memory>
#include <optional>

// One line's result: formats its Decimal in the locale's decimal style with at most the
// chosen fraction digits, shows "..." when the integer part is too wide for the column, and
// copies the full value when clicked. A screen reader hears it as the result of its line, with
// the full value.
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

    // The paragraph the button stands for, from 0; -1 for none. Names the button for screen
    // readers and keeps the keyboard's order among the column's buttons that of the lines.
    std::int64_t paragraphIndex() const { return m_paragraphIndex; }
    void setParagraphIndex(std::int64_t index);
    // The value in full, as shown when it fits: never "...".
    QString accessibleValue() const override;

private:
    void _updateButton();
    void _showValue();
    const LocaleNumberFormatter& _formatter() const;
    void _orderFocusChain();

    std::optional<Decimal> m_numberValue;
    double m_maximumFractionDigits = 2.0;
    double m_mainPartMaximumSize = 50.0;
    double m_decimalSeparatorOffset = 0;
    std::int64_t m_paragraphIndex = -1;
    QLocale m_locale = QLocale::system();
    mutable std::unique_ptr<LocaleNumberFormatter> m_formatter;
};
