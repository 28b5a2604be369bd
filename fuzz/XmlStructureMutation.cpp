// SPDX-License-Identifier: GPL-3.0-or-later
// The stored formats: nesting and attributes, well-formed (XmlMutations).
#include "StructureMutation.h"
#include "XmlMutations.h"

void StructureMutation::mutate(Input& input, std::mt19937_64& random, std::size_t maxLength)
{
    XmlMutations::mutate(input, random, maxLength);
}
