// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mutations that know a little XML: they build what byte-level mutations almost never reach,
// an element nested in itself thousands of times over and a start tag with thousands of
// attributes, and keep the rest well-formed so that the readers get past the parser. Shared by
// the mutation driver and, under libFuzzer, the custom mutator.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace XmlMutations
{

using Input = std::string;

inline std::size_t below(std::mt19937_64& random, std::size_t bound)
{
    return bound ? random() % bound : 0;
}

// A start tag, chosen at random: where its name begins and ends; false without one.
inline bool findStartTag(const Input& input, std::mt19937_64& random, std::size_t& nameStart,
                         std::size_t& nameEnd)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = input.find('<'); i != Input::npos; i = input.find('<', i + 1))
        starts.push_back(i + 1);
    if (starts.empty())
        return false;
    nameStart = starts[below(random, starts.size())];
    nameEnd = nameStart;
    while (nameEnd < input.size() && std::isalpha(static_cast<unsigned char>(input[nameEnd])))
        ++nameEnd;
    return nameEnd > nameStart;
}

// "<a>x</a>" becomes "<a><a>...x...</a></a>", well-formed wherever the original was.
inline void deepen(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
    if (!findStartTag(input, random, nameStart, nameEnd) || nameEnd >= input.size() ||
        input[nameEnd] != '>')
        return;
    const Input name = input.substr(nameStart, nameEnd - nameStart);
    const Input open = "<" + name + ">";
    const Input close = "</" + name + ">";
    const std::size_t end = input.find(close, nameEnd);
    if (end == Input::npos)
        return;
    const std::size_t room = maxLength > input.size() ? maxLength - input.size() : 0;
    const std::size_t times =
        std::min<std::size_t>(1 + below(random, 4000), room / (open.size() + close.size()));
    Input opens;
    Input closes;
    for (std::size_t i = 0; i < times; ++i) {
        opens += open;
        closes += close;
    }
    input.insert(end + close.size(), closes);
    input.insert(nameEnd + 1, opens);
}

// Many attributes, or namespace declarations, on one start tag.
inline void widen(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
    if (!findStartTag(input, random, nameStart, nameEnd))
        return;
    const char* const prefix = below(random, 4) ? " a" : " xmlns:p";
    const std::size_t times = 1 + below(random, below(random, 2) ? 80 : 4000);
    Input attributes;
    for (std::size_t i = 0; i < times && input.size() + attributes.size() < maxLength; ++i)
        attributes += prefix + std::to_string(i) + "=\"u\"";
    input.insert(nameEnd, attributes);
}

inline void mutate(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    if (below(random, 2))
        deepen(input, random, maxLength);
    else
        widen(input, random, maxLength);
}

} // namespace XmlMutations
