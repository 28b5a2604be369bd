// SPDX-License-Identifier: GPL-3.0-or-later
// Lines with dates, times, spans and places in every form the readers take, and forms just
// beside them: cut short, with a digit too many, with the wrong separator, run together.
#include "StructureMutation.h"

#include <iterator>

namespace
{

using Input = StructureMutation::Input;

std::size_t below(std::mt19937_64& random, std::size_t bound)
{
    return bound ? random() % bound : 0;
}

template<std::size_t N> const char* pick(std::mt19937_64& random, const char* const (&choices)[N])
{
    return choices[below(random, N)];
}

const char* const kPieces[] = {"2027-03-01",
                               "2027-02-30",
                               "0000-01-01",
                               "9999-12-31",
                               "2027-3-1",
                               "2027-03-01T09:30",
                               "2027-01-25T09:30:00+01:00",
                               "2027-03-28T02:30",
                               "2027-01-25T09:30:00.250Z",
                               "3/1/2027",
                               "01/03/2027",
                               "1.3.2027",
                               "31.4.2027",
                               "3/1/27",
                               "March 1, 2027",
                               "Mar 1 2027",
                               "1 March 2027",
                               "1. M\xC3\xA4rz 2027",
                               "1. Marz 2027",
                               "1 mars 2027",
                               "25 janv. 2027",
                               "Mon, Jan 25, 2027",
                               "Tue, Jan 25, 2027",
                               "Mo., 25. Jan. 2027",
                               "lun. 25 janv. 2027",
                               "2027\xE5\xB9\xB4"
                               "1\xE6\x9C\x88"
                               "25\xE6\x97\xA5",
                               "today",
                               "tomorrow",
                               "heute",
                               "\xC3\xBC"
                               "bermorgen",
                               "aujourd'hui",
                               "aujourd\xE2\x80\x99hui",
                               "apr\xC3\xA8s-demain",
                               "next Monday",
                               "last Fri",
                               "n\xC3\xA4"
                               "chsten Montag",
                               "lundi prochain",
                               "now",
                               "jetzt",
                               "maintenant",
                               "9:30",
                               "17:45",
                               "09:30:15.5",
                               "9:75",
                               "25:00",
                               "3pm",
                               "3 p.m.",
                               "3:15 am",
                               "3:15\xE2\x80\xAF"
                               "AM",
                               "12am",
                               "13pm",
                               "15 Uhr",
                               "15.30 Uhr",
                               "15 Uhr 30",
                               "15 h 30",
                               "15h30",
                               "2 h 30 min",
                               "Step 2: 30",
                               "Berlin",
                               "Tokyo",
                               "Tokio",
                               "New York",
                               "new  york",
                               "Europe/Paris",
                               "America/Los_Angeles",
                               "America/Los Angeles",
                               "Z\xC3\xBCrich",
                               "UTC",
                               "UTC+5:30",
                               "GMT-8",
                               "UTC\xE2\x88\x92"
                               "3",
                               "CET",
                               "IST",
                               "PST",
                               "Boston",
                               "P56D",
                               "PT8H15M",
                               "P1Y2M",
                               "-PT1H30M",
                               "P1M-3D",
                               "PT2.5S",
                               "P3W",
                               "PT",
                               "P99999999999D"};
const char* const kGlue[] = {" ", "",  " + ", " - ",      " in ", " en ", ", ", ".",
                             "/", ":", "-",   "\xC2\xA0", "\t",   "5",    "x",  "'"};

} // namespace

void StructureMutation::mutate(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    Input line = pick(random, kPieces);
    for (std::size_t more = below(random, 4); more > 0; --more)
        line += Input(pick(random, kGlue)) + pick(random, kPieces);
    // Cut short or run on: the edges of a form are where its reader looks past its end.
    if (below(random, 3) == 0 && !line.empty())
        line.resize(below(random, line.size()));
    // Keep the first byte, which chooses the locale.
    const std::size_t first = input.empty() ? 0 : 1;
    const std::size_t at = first + below(random, input.size() + 1 - first);
    input.insert(at, line);
    if (input.size() > maxLength)
        input.resize(maxLength);
}
