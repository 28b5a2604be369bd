// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded mutation loop for the fuzz targets where libFuzzer is not at hand (g++ builds): it
// replays every file it is given, then runs mutations of them, all through the target's
// LLVMFuzzerTestOneInput. The same seed gives the same inputs. When a sanitizer reports a
// fault, the input is written to "crash-<number>" in the working directory.
//
//   fuzz_document [--runs N] [--seed S] [--max-len BYTES] [--dict FILE] PATH...
#include "StructureMutation.h"

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

using Input = StructureMutation::Input;

const Input* currentInput = nullptr;

void saveCurrentInput()
{
    if (!currentInput)
        return;
    const std::string name = "crash-" + std::to_string(std::hash<Input>()(*currentInput));
    std::ofstream(name, std::ios::binary) << *currentInput;
    std::fprintf(stderr, "The input that failed is in %s\n", name.c_str());
}

void run(const Input& input)
{
    currentInput = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    currentInput = nullptr;
}

Input readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// libFuzzer's dictionary format: one token a line, as "text" or name="text", with \xNN,
// \" and \\ escapes; lines starting with # are comments.
std::vector<Input> readDictionary(const std::filesystem::path& path)
{
    std::vector<Input> tokens;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        Input token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close && line[i + 1] == 'x' && i + 3 < close) {
                token += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < close) {
                token += line[++i];
            } else {
                token += line[i];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

class Mutator
{
public:
    Mutator(std::uint64_t seed, std::vector<Input> dictionary, std::size_t maxLength)
        : m_random(seed), m_dictionary(std::move(dictionary)), m_maxLength(maxLength)
    {
    }

    Input mutate(const std::vector<Input>& corpus)
    {
        Input input = corpus[below(corpus.size())];
        // Alone, so that no later step breaks the structure it builds.
        if (below(4) == 0) {
            StructureMutation::mutate(input, m_random, m_maxLength);
            return input;
        }
        const std::size_t steps = 1 + below(5);
        for (std::size_t i = 0; i < steps; ++i)
            step(input, corpus);
        if (input.size() > m_maxLength)
            input.resize(m_maxLength);
        return input;
    }

private:
    std::size_t below(std::size_t bound) { return bound ? m_random() % bound : 0; }

    void step(Input& input, const std::vector<Input>& corpus)
    {
        static const char interesting[] = "<>/=\"'&;#![]?-x0123456789\t\n\r \0\xFF\xC3\xA9";
        static const char* const numbers[] = {"0",
                                              "-1",
                                              "20",
                                              "21",
                                              "2000",
                                              "2001",
                                              "2147483647",
                                              "2147483648",
                                              "-2147483649",
                                              "9223372036854775807",
                                              "9223372036854775808",
                                              "99999999999999999999",
                                              "0x7FFFFFFF"};
        const std::size_t at = below(input.size() + 1);
        switch (below(8)) {
        case 0:
            if (!input.empty())
                input[below(input.size())] ^= char(1 << below(8));
            break;
        case 1:
            if (!input.empty())
                input[below(input.size())] = interesting[below(sizeof interesting - 1)];
            break;
        case 2:
            if (!m_dictionary.empty())
                input.insert(at, m_dictionary[below(m_dictionary.size())]);
            break;
        case 3:
            input.erase(at, below(std::min<std::size_t>(64, input.size() - at) + 1));
            break;
        case 4: {
            // A stretch repeated, for deep nesting, long attribute lists and many nodes.
            const std::size_t length = below(std::min<std::size_t>(32, input.size() - at) + 1);
            const Input stretch = input.substr(at, length);
            const std::size_t times = 1 + below(below(2) ? 8 : 400);
            for (std::size_t i = 0; i < times && input.size() < m_maxLength; ++i)
                input.insert(at, stretch);
            break;
        }
        case 5: {
            const Input& other = corpus[below(corpus.size())];
            input = input.substr(0, at) + other.substr(below(other.size() + 1));
            break;
        }
        case 6:
            input.insert(at, numbers[below(std::size(numbers))]);
            break;
        default:
            input.insert(at, 1, interesting[below(sizeof interesting - 1)]);
            break;
        }
    }

    std::mt19937_64 m_random;
    std::vector<Input> m_dictionary;
    std::size_t m_maxLength;
};

int usage()
{
    std::cerr << "usage: fuzz_TARGET [--runs N] [--seed S] [--max-len BYTES] [--dict FILE] "
                 "PATH...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t runs = 3000;
    std::uint64_t seed = 1;
    std::size_t maxLength = 65536;
    std::vector<Input> dictionary;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--runs" && hasValue)
            runs = std::stoull(argv[++i]);
        else if (argument == "--seed" && hasValue)
            seed = std::stoull(argv[++i]);
        else if (argument == "--max-len" && hasValue)
            maxLength = std::stoull(argv[++i]);
        else if (argument == "--dict" && hasValue)
            dictionary = readDictionary(argv[++i]);
        else if (argument.rfind("--", 0) == 0)
            return usage();
        else if (!std::filesystem::exists(argument))
            return std::cerr << argument << ": no such file or directory\n", 2;
        else if (std::filesystem::is_directory(argument))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
        else
            files.push_back(argument);
    }
    if (files.empty())
        return usage();
    std::sort(files.begin(), files.end());

    __sanitizer_set_death_callback(saveCurrentInput);
    std::vector<Input> corpus;
    for (const auto& file : files) {
        corpus.push_back(readFile(file));
        run(corpus.back());
    }
    Mutator mutator(seed, std::move(dictionary), maxLength);
    for (std::size_t i = 0; i < runs; ++i)
        run(mutator.mutate(corpus));
    std::printf("%zu files replayed, %zu mutations run (seed %llu): no fault\n", corpus.size(),
                runs, static_cast<unsigned long long>(seed));
    return 0;
}
