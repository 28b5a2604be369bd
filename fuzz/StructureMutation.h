// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a fuzz target knows of the shape of its input: one mutation that builds what byte-level
// mutations almost never reach. Each target links the one for its format; the mutation driver
// and, under libFuzzer, the custom mutator call it now and then.
#include <cstddef>
#include <random>
#include <string>

namespace StructureMutation
{

using Input = std::string;

void mutate(Input& input, std::mt19937_64& random, std::size_t maxLength);

} // namespace StructureMutation
