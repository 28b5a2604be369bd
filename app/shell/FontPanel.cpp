// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontPanel.h"

#include "EditorFonts.h"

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
    m_sample->setMinimumHeight(72);
    m_sample->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(tr("&Font:"), m_family);
    form->addRow(tr("&Size:"), m_size);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample, 1);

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
    m_sample->setFont(chosen);
    if (chosen == m_current)
        return;
    m_current = chosen;
    emit currentFontChanged(m_current);
}
