// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the property list: any bytes as "prefs.plist", read as at the start, and any
// bytes as a property list. What reads, written again, reads back to the very same bytes.
#include "FuzzStorage.h"
#include "PropertyList.h"
#include "SingleCalculatorStorage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzStorage::writeFile(FuzzStorage::storagePath() + QStringLiteral("/prefs.plist"), data, size);
    {
        SingleCalculatorStorage storage;
        storage.cursorLocation();
    }
    FuzzStorage::clearStorage();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariant> read = PropertyList::propertyListFromData(bytes);
    if (!read)
        return 0;
    const QByteArray written = PropertyList::dataFromPropertyList(*read);
    FUZZ_CHECK(!written.isEmpty());
    const std::optional<QVariant> reread = PropertyList::propertyListFromData(written);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(PropertyList::dataFromPropertyList(*reread) == written);
    return 0;
}
