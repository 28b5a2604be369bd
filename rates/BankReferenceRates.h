// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatesReading.h"

#include <QByteArray>
#include <QDate>

// The European Central Bank's reference rates as it publishes them (eurofxref-daily.xml): an
// envelope whose dated Cube element holds one Cube per currency with its rate to the euro,
//     <Cube time="2025-01-03"><Cube currency="USD" rate="1.0299"/>…</Cube>
// read with the storage's XML reader, which fetches nothing, expands no entity and keeps every
// file within its bounds. Of a file with several days (the 90-day history) the latest counts.
// Refused, with the reason: anything that is not such an envelope, a day that is no date or
// comes after `today`, no currency at all, a currency Kalo does not know or the euro itself,
// a currency twice, and a rate that is not a plain positive number of at most 38 digits. A
// refused file gives no rates at all: one wrong rate makes the others doubtful too.
namespace BankReferenceRates
{

RatesReading read(const QByteArray& data, const QDate& today);

} // namespace BankReferenceRates
