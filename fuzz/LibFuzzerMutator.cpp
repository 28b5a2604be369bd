// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's own mutations, and now and then the target's structure mutation in their place.
#include "StructureMutation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    std::mt19937_64 random(seed);
    if (random() % 8 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    StructureMutation::Input input(reinterpret_cast<const char*>(data), size);
    StructureMutation::mutate(input, random, maxSize);
    const std::size_t length = std::min(input.size(), maxSize);
    std::memcpy(data, input.data(), length);
    return length;
}
