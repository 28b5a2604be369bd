// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CTXmlDataContainer.h"

#include <QString>

#include <cstdint>
#include <optional>

// The calculator document: the text the user typed, the fraction digits shown and the width
// of the result column in em, each a value of the container. The file name lives in memory
// only.
class CalcDoc : public CTXmlDataContainer
{
public:
    // None when the document holds no text value.
    std::optional<QString> text() const;
    void setText(const QString& text);
    std::int32_t maxFractionDigits() const;
    void setMaxFractionDigits(std::int32_t digits);
    std::int32_t resultPaneEm() const;
    void setResultPaneEm(std::int32_t em);
    // Kept for files that carry it; the application neither writes nor reads it.
    std::int32_t version() const;
    void setVersion(std::int32_t version);

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

private:
    QString m_fileName;
};
