// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for kalocalc's speed: a loop that only reads a document and adds up the numbers of
// each line with strtod, in binary floating point, and prints their sum. No calculator can read
// the same bytes for less.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    char* line = nullptr;
    std::size_t capacity = 0;
    double total = 0;
    long lines = 0;
    while (getline(&line, &capacity, stdin) >= 0) {
        ++lines;
        for (char* p = line; *p;) {
            if ((*p >= '0' && *p <= '9') || *p == '.') {
                char* end = nullptr;
                total += std::strtod(p, &end);
                p = end > p ? end : p + 1;
            } else {
                ++p;
            }
        }
    }
    std::free(line);
    std::printf("%ld lines, %.17g\n", lines, total);
    return 0;
}
