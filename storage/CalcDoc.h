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
    // What the application can show: results with at most this many fraction digits, and a
    // result column no wider than this many em, which is wider than any screen at any font
    // size worth reading.
    static constexpr std::int32_t maximumFractionDigitsLimit = 20;
    static constexpr std::int32_t resultPaneEmLimit = 2000;
    // What a new document holds, and a stored one that lacks them takes.
    static constexpr std::int32_t defaultFractionDigits = 2;
    static constexpr std::int32_t defaultResultPaneEm = 9;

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

    // Brings the fraction digits and the result column's width into 0 to their limits, for
    // a document that a tool or a disk error has left beyond them. Says what it changed, for
    // the log; empty when everything was in range.
    QString clampValues();
    // Gives the fraction digits and the result column's width their defaults where the
    // document holds no number for them (a file written by hand or by another tool), rather
    // than 0 digits and a column too narrow for any result. Says what it filled in, for the
    // log; empty when both were there.
    QString fillMissingValues();

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

private:
    QString m_fileName;
};
