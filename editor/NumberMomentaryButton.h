// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultText.h"
#include "TextMomentaryButton.h"
#include "Value.h"

#include <QLocale>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One line's result: the widest of its forms (ResultText) that fits the column; "..." where
// nothing fits. Copies its copy form when clicked, and shows for a moment that it did. A screen
// reader hears it by its line's text with the value as shown ("Rent: 1200, result 1,200"), the
// full value in its description. A line without a result shows nothing, and where there is a
// reason its place tells it: in a tooltip, and to a screen reader in the description.
class NumberMomentaryButton : public TextMomentaryButton
{
    Q_OBJECT
public:
    explicit NumberMomentaryButton(QWidget* parent = nullptr);

    const Value& numberValue() const { return m_numberValue; }
    // Equal values change nothing.
    void setNumberValue(const Value& value);
    double maximumFractionDigits() const { return m_maximumFractionDigits; }
    // Always refreshes.
    void setMaximumFractionDigits(double digits);
    double mainPartMaximumSize() const { return m_mainPartMaximumSize; }
    // Refreshes only when the size shrinks.
    void setMainPartMaximumSize(double size);
    // The room right of the decimal separator's column, for the separator, the fraction digits
    // and a scientific form's exponent. Refreshes only when the size shrinks.
    double fractionPartMaximumSize() const { return m_fractionPartMaximumSize; }
    void setFractionPartMaximumSize(double size);
    // How far past that room the part after the separator may reach where that keeps a result
    // on the separators' column (into the column's margin). Refreshes only when it shrinks.
    double alignedOverhang() const { return m_alignedOverhang; }
    void setAlignedOverhang(double overhang);
    // The width of the units' place right of the fraction part: a quantity's unit starts
    // there, so that units stand in a column of their own.
    double unitPlaceWidth() const { return m_unitPlaceWidth; }
    void setUnitPlaceWidth(double width);
    // Drawn width of the integer part of the last value that fitted.
    double decimalSeparatorOffset() const { return m_decimalSeparatorOffset; }
    // The text ends at the column's right edge instead of standing on the separators' column:
    // "...", or a scientific form whose exponent would reach past that edge.
    bool isFlushRight() const { return m_flushRight; }

    const QLocale& locale() const { return m_locale; }
    void setLocale(const QLocale& locale);

    // The value as it goes to the clipboard: its copy form, whatever the column has room for;
    // none without value.
    std::optional<QString> stringValue() const;
    // Where the column places the button: its text, or, for a line without a result that has
    // a reason, an empty place as wide as a short number, which shows the reason on hover.
    QSizeF placeSize() const;
    // The click: the copy form goes to the clipboard as plain text.
    void buttonClicked();

    // The paragraph the button stands for, from 0; -1 for none. Names the button for screen
    // readers and keeps the keyboard's order among the column's buttons that of the lines.
    std::int64_t paragraphIndex() const { return m_paragraphIndex; }
    void setParagraphIndex(std::int64_t index);
    // The text of a paragraph, by index, for the name screen readers read; none: "line N".
    using LineTextSource = std::function<QString(std::int64_t paragraph)>;
    void setLineTextSource(LineTextSource source) { m_lineTextSource = std::move(source); }

    // The line's text and the result as shown.
    QString defaultAccessibleName() const override;
    // The value as shown; the full value where the column shows "...".
    QString accessibleValue() const override;
    // The value in full, as the clipboard gets it but in the locale's own characters, where it
    // is more than the column shows; for a line without a result, why.
    QString defaultAccessibleDescription() const override;
    // The number the value shows.
    QVariant accessibleNumber() const override;

private:
    void _updateButton();
    void _showValue();
    const ResultText& _resultText() const;
    QString _fullText() const;
    void _orderFocusChain();
    void _describe();
    QString _shownText() const;

    Value m_numberValue;
    double m_maximumFractionDigits = 2.0;
    double m_mainPartMaximumSize = 50.0;
    double m_fractionPartMaximumSize = 0;
    double m_alignedOverhang = 0;
    double m_unitPlaceWidth = 0;
    double m_decimalSeparatorOffset = 0;
    bool m_flushRight = false;
    std::int64_t m_paragraphIndex = -1;
    LineTextSource m_lineTextSource;
    QLocale m_locale = QLocale::system();
    mutable std::unique_ptr<ResultText> m_resultText;
};
