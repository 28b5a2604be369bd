// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextBlock>

#include <cstdint>
#include <optional>

class QTextDocument;

class CalculatorLayoutManagerDelegate
{
public:
    virtual ~CalculatorLayoutManagerDelegate() = default;
    // The baseline of a paragraph's last visual line, in text-container coordinates (top-down,
    // without the inset).
    virtual void calcLayoutManagerParagraphFrameUpdated(double baseline,
                                                        std::uint64_t paragraphIndex) = 0;
};

// Turns the document layout into paragraph geometry. One block is one paragraph, so block
// numbers, which the document finds in logarithmic time, stand in for walking the text; only
// the rows asked about are laid out and measured.
class CalculatorLayoutManager
{
public:
    explicit CalculatorLayoutManager(QTextDocument* document);

    CalculatorLayoutManagerDelegate* paragraphCoordinateDelegate() const { return m_delegate; }
    void setParagraphCoordinateDelegate(CalculatorLayoutManagerDelegate* delegate)
    {
        m_delegate = delegate;
    }

    QTextDocument* document() const { return m_document; }

    // Paragraphs in the document: its blocks, less the empty line after a final line break.
    qsizetype paragraphCount() const;

    // The baseline of the block's last visual line in document coordinates (the inset
    // included), from the real layout: where the text of that line is drawn. The block is
    // laid out first if it has not been yet.
    std::optional<double> baselineForBlock(const QTextBlock& block) const;
    std::optional<double> baselineForParagraph(qsizetype index) const;

    // The block at the document's y coordinate (the nearest one above or below it).
    QTextBlock blockAtY(double y) const;

    // Reports the baselines of the paragraphs whose blocks reach into [top, bottom] to the
    // delegate; returns the first and last paragraph reported, or (0, -1) for none.
    std::pair<qsizetype, qsizetype> reportParagraphFrames(double top, double bottom);

private:
    QTextDocument* m_document;
    CalculatorLayoutManagerDelegate* m_delegate = nullptr;
};
