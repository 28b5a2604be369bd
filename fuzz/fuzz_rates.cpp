// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of rates files: any bytes as a downloaded or given file of rates. A file is read
// whole or refused with a reason, and every rate of a file that reads converts to a positive
// amount through the euro, with its sources.
#include "Currency.h"
#include "FuzzStorage.h"
#include "RatesFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RatesReading reading = RatesFile::fromData(bytes, QStringLiteral("r"), QDate(2025, 1, 4));
    FUZZ_CHECK(bool(reading) == reading.error.isEmpty());
    if (!reading)
        return 0;
    const CurrencyCode euro = CurrencyCode::of("EUR");
    for (const CurrencyCode currency : Currency::all()) {
        const std::optional<Conversion> conversion =
            reading.rates->convert(Decimal::one(), euro, currency);
        if (!conversion)
            continue;
        FUZZ_CHECK(!conversion->amount.isNaN() && !conversion->amount.isNegative());
        FUZZ_CHECK(currency == euro || !conversion->sources.empty());
    }
    return 0;
}
