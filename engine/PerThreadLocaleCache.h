// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include <memory>
#include <vector>

// One T per locale and thread, made from the locale on first use and kept until the thread
// ends: making one costs far more than using it, and ICU's formatters are not to be shared
// between threads.
template<typename T> T& perThreadForLocale(const QLocale& locale)
{
    struct Entry {
        QLocale locale;
        std::unique_ptr<T> value;
    };
    thread_local std::vector<Entry> entries;
    for (const Entry& entry : entries) {
        if (entry.locale == locale)
            return *entry.value;
    }
    entries.push_back({locale, std::make_unique<T>(locale)});
    return *entries.back().value;
}
