#pragma once

#include "Decimal.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Evaluates a whole document with the editor's engine and waits for every row.
class DocumentEvaluation
{
public:
    // One entry per paragraph of the text; nothing for a line without a result.
    static QList<std::optional<Decimal>> resultsOfText(const QString& text, const QLocale& locale);
};
