// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the stored document: any bytes as "current", loaded as at the start. Whatever
// loads keeps to what Kalo can show and survives a save and a load unchanged; whatever does not
// load is set aside whole under a name that says why. The container's other readers (dates,
// rectangles, nested XML values) run over its text as well.
#include "FuzzStorage.h"
#include "SingleCalculatorStorage.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace
{

// The text as a nested XML value: what parses and has a canonical form, stored as a value,
// reads back the same after a save and a load.
void checkNestedValue(SingleCalculatorStorage& storage, CalcDoc& document)
{
    const std::optional<XmlDocument> nested = document.XmlValueForKey(QStringLiteral("text"));
    const QByteArray canonical = nested ? nested->canonicalData() : QByteArray();
    if (canonical.isEmpty())
        return;
    document.setXmlValue(*nested, QStringLiteral("nested"));
    FUZZ_CHECK(storage.saveDoc(document));
    std::unique_ptr<CalcDoc> reloaded = storage.loadCalcDoc();
    FUZZ_CHECK(reloaded);
    const std::optional<XmlDocument> again = reloaded->XmlValueForKey(QStringLiteral("nested"));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->canonicalData() == canonical);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString current = FuzzStorage::storagePath() + QStringLiteral("/current");
    FuzzStorage::writeFile(current, data, size);
    SingleCalculatorStorage storage;
    std::unique_ptr<CalcDoc> document = storage.loadCalcDoc();
    if (!document) {
        FUZZ_CHECK(storage.lastLoadProblem().has_value());
        const DocumentLoadProblem& problem = *storage.lastLoadProblem();
        FUZZ_CHECK(!problem.keptAs.isEmpty() && !QFile::exists(current));
        QFile aside(problem.keptAs);
        FUZZ_CHECK(aside.open(QIODevice::ReadOnly));
        FUZZ_CHECK(aside.readAll() ==
                   QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        FuzzStorage::clearStorage();
        return 0;
    }
    FUZZ_CHECK(!storage.lastLoadProblem());
    const std::optional<QString> text = document->text();
    const std::int32_t digits = document->maxFractionDigits();
    const std::int32_t em = document->resultPaneEm();
    FUZZ_CHECK(digits >= 0 && digits <= CalcDoc::maximumFractionDigitsLimit);
    FUZZ_CHECK(em >= 0 && em <= CalcDoc::resultPaneEmLimit);

    // What Kalo writes, Kalo reads back as it was.
    FUZZ_CHECK(storage.saveDoc(*document));
    std::unique_ptr<CalcDoc> reloaded = storage.loadCalcDoc();
    FUZZ_CHECK(reloaded);
    FUZZ_CHECK(reloaded->text() == text);
    FUZZ_CHECK(reloaded->maxFractionDigits() == digits);
    FUZZ_CHECK(reloaded->resultPaneEm() == em);
    FUZZ_CHECK(reloaded->clampValues().isEmpty());

    document->dateValueForKey(QStringLiteral("text"));
    document->rectValueForKey(QStringLiteral("text"));
    checkNestedValue(storage, *document);
    FuzzStorage::clearStorage();
    return 0;
}
