// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontPanel.h"

#include "EditorFonts.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

FontPanel::FontPanel(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setModal(false);
    m_family = new QFontComboBox(this);
    m_family->setEditable(false);
    m_size = new QSpinBox(this);
    m_size->setRange(minimumSize, maximumSize);
    m_sample = new QLabel(tr("Rent: 1,200 + 8.5%"), this);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setTextFormat(Qt::PlainText);
    // Room for the largest sample it draws, so the window never changes its height.
    QFont largest = m_sample->font();
    largest.setPixelSize(sampleMaximumSize);
    m_sample->setMinimumHeight(QFontMetrics(largest).height() + 16);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Font:"), m_family);
    form->addRow(tr("&Size:"), m_size);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample, 1);
    layout->addWidget(buttons);
    // As large as its rows need, whatever the style and the font: nothing is cut off.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontPanel::_choiceChanged);
    connect(m_size, &QSpinBox::valueChanged, this, &FontPanel::_choiceChanged);
    _choiceChanged();
}

QFont FontPanel::currentFont() const
{
    return m_current;
}

void FontPanel::setCurrentFont(const QFont& font)
{
    {
        const QSignalBlocker quietFamily(m_family);
        const QSignalBlocker quietSize(m_size);
        m_family->setCurrentFont(QFont(QFontInfo(font).family()));
        m_size->setValue(int(EditorFonts::fontSize(font)));
    }
    _choiceChanged();
}

void FontPanel::_choiceChanged()
{
    const QFont chosen = EditorFonts::namedFont(m_family->currentFont().family(), m_size->value());
    // A large size shows at the largest the sample has room for: the face is what it shows.
    QFont sample = chosen;
    if (EditorFonts::fontSize(sample) > sampleMaximumSize)
        sample.setPixelSize(sampleMaximumSize);
    m_sample->setFont(sample);
    if (chosen == m_current)
        return;
    m_current = chosen;
    emit currentFontChanged(m_current);
}
