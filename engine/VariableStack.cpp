// SPDX-License-Identifier: GPL-3.0-or-later
#include "VariableStack.h"

#include <QChar>

#include <array>
#include <atomic>
#include <cstdint>

namespace
{

constexpr std::uint32_t kBits = 8192;

// Two bits a name sets, from one hash of its lower-cased characters.
std::uint32_t hashOf(QStringView name)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        else if (u >= 0x80)
            u = QChar::toLower(u);
        hash = (hash ^ u) * 16777619u;
    }
    return hash;
}

std::array<std::atomic<std::uint64_t>, kBits / 64>& bits()
{
    static std::array<std::atomic<std::uint64_t>, kBits / 64> table{};
    return table;
}

bool isSet(std::uint32_t bit)
{
    return (bits()[bit / 64].load(std::memory_order_relaxed) >> (bit % 64)) & 1;
}

void set(std::uint32_t bit)
{
    bits()[bit / 64].fetch_or(std::uint64_t(1) << (bit % 64), std::memory_order_relaxed);
}

} // namespace

namespace VariableNames
{

void noteAssigned(QStringView name)
{
    const std::uint32_t hash = hashOf(name);
    set(hash % kBits);
    set((hash >> 13) % kBits);
}

bool mayBeAssigned(QStringView name)
{
    const std::uint32_t hash = hashOf(name);
    return isSet(hash % kBits) && isSet((hash >> 13) % kBits);
}

} // namespace VariableNames
