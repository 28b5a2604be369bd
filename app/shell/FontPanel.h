// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>

class QFontComboBox;
class QLabel;
class QSpinBox;

// Picks what a font setting keeps, a face and a whole size, and nothing it would drop (no
// style, effects or writing system). Each change is reported at once: a panel beside the
// preferences, with Close instead of OK and Cancel.
class FontPanel final : public QDialog
{
    Q_OBJECT
public:
    explicit FontPanel(QWidget* parent = nullptr);

    // The chosen face, regular, at the chosen size.
    QFont currentFont() const;
    // Shows the face the font resolves to on this system ("Helvetica" shows as its metric twin)
    // at its size; reports a change like a pick does.
    void setCurrentFont(const QFont& font);

    static constexpr int minimumSize = 4;
    static constexpr int maximumSize = 288;
    // The sample draws larger sizes at this one.
    static constexpr int sampleMaximumSize = 48;

signals:
    void currentFontChanged(const QFont& font);

private:
    void _choiceChanged();

    QFontComboBox* m_family = nullptr;
    QSpinBox* m_size = nullptr;
    QLabel* m_sample = nullptr;
    QFont m_current;
};
