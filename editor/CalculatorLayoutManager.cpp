// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalculatorLayoutManager.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

CalculatorLayoutManager::CalculatorLayoutManager(QTextDocument* document) : m_document(document) {}

qsizetype CalculatorLayoutManager::paragraphCount() const
{
    const int blocks = m_document->blockCount();
    return m_document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

std::optional<double> CalculatorLayoutManager::baselineForBlock(const QTextBlock& block) const
{
    if (!block.isValid())
        return std::nullopt;
    // Asking for the block's rectangle lays it out if the lazy layout has not reached it.
    const QRectF rect = m_document->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    return rect.top() - layout->boundingRect().top() + line.y() + line.ascent();
}

std::optional<double> CalculatorLayoutManager::baselineForParagraph(qsizetype index) const
{
    if (index < 0 || index >= paragraphCount())
        return std::nullopt;
    return baselineForBlock(m_document->findBlockByNumber(int(index)));
}

QTextBlock CalculatorLayoutManager::blockAtY(double y) const
{
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const double x = m_document->rootFrame()->frameFormat().leftMargin() + 1;
    const int position = layout->hitTest(QPointF(x, qMax(0.0, y)), Qt::FuzzyHit);
    if (position < 0)
        return y <= 0 ? m_document->firstBlock() : m_document->lastBlock();
    return m_document->findBlock(position);
}

std::pair<qsizetype, qsizetype> CalculatorLayoutManager::reportParagraphFrames(double top,
                                                                               double bottom)
{
    const qsizetype count = paragraphCount();
    if (count == 0)
        return {0, -1};
    const double inset = m_document->rootFrame()->frameFormat().topMargin();
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    qsizetype first = -1;
    qsizetype last = -1;
    for (QTextBlock block = blockAtY(top); block.isValid() && block.blockNumber() < count;
         block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() > bottom)
            break;
        const qsizetype index = block.blockNumber();
        if (first < 0)
            first = index;
        last = index;
        if (m_delegate) {
            if (const std::optional<double> baseline = baselineForBlock(block))
                m_delegate->calcLayoutManagerParagraphFrameUpdated(*baseline - inset,
                                                                   std::uint64_t(index));
        }
    }
    if (first < 0)
        return {0, -1};
    return {first, last};
}
