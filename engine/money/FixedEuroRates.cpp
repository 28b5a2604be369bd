// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedEuroRates.h"

#include <algorithm>
#include <array>

namespace
{

// Council Regulation (EC) No 2866/98 for the first eleven (1 January 1999), and the
// regulations amending it for each later member, on the day it adopted the euro.
constexpr std::array kEntries{
    FixedEuroRates::Entry{CurrencyCode::of("ATS"), "13.7603", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("BEF"), "40.3399", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("CYP"), "0.585274", 2008, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("DEM"), "1.95583", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("EEK"), "15.6466", 2011, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("ESP"), "166.386", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("FIM"), "5.94573", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("FRF"), "6.55957", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("GRD"), "340.750", 2001, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("HRK"), "7.53450", 2023, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("IEP"), "0.787564", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("ITL"), "1936.27", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("LTL"), "3.45280", 2015, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("LUF"), "40.3399", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("LVL"), "0.702804", 2014, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("MTL"), "0.429300", 2008, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("NLG"), "2.20371", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("PTE"), "200.482", 1999, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("SIT"), "239.640", 2007, 1, 1},
    FixedEuroRates::Entry{CurrencyCode::of("SKK"), "30.1260", 2009, 1, 1},
};

static_assert(std::is_sorted(kEntries.begin(), kEntries.end(),
                             [](const auto& a, const auto& b) { return a.code < b.code; }));

} // namespace

namespace FixedEuroRates
{

std::span<const Entry> all()
{
    return kEntries;
}

const Entry* find(CurrencyCode code)
{
    const auto found = std::lower_bound(kEntries.begin(), kEntries.end(), code,
                                        [](const Entry& e, CurrencyCode c) { return e.code < c; });
    return found != kEntries.end() && found->code == code ? &*found : nullptr;
}

} // namespace FixedEuroRates
