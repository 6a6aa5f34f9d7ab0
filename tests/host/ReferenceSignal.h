// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

/* The input signal, block sizes and parameter cases that the host tests and the reference renderer
   share, so that a plug-in loaded by a host and the processor class see exactly the same work. */
namespace quorvel::host
{

constexpr double sampleRate = 48000.0;
constexpr int maximumBlockSize = 512;
constexpr std::array<int, 5> blockSizes { 512, 160, 511, 1, 300 };

constexpr int sumOfBlockSizes()
{
    int sum = 0;

    for (const int size : blockSizes)
        sum += size;

    return sum;
}

constexpr int numFrames = sumOfBlockSizes();

constexpr int numParameters = 6;
constexpr std::array<const char*, numParameters> parameterNames { "To Mid-Side", "From Mid-Side", "To Sample Delta",
                                                                  "From Sample Delta", "Soft-clamp Level", "DC Remover" };

/** Normalised values of the six parameters, in host order. */
using ParameterValues = std::array<float, numParameters>;

/** Every combination of the four switches, first with both knobs at their defaults, then with both moved. */
constexpr int numCases = 32;

inline ParameterValues makeCase (int index)
{
    ParameterValues values {};

    for (int bit = 0; bit < 4; ++bit)
        values[(size_t) bit] = ((index >> bit) & 1) != 0 ? 1.0f : 0.0f;

    const bool knobsMoved = index >= 16;
    values[4] = knobsMoved ? 0.2f : 0.5f;
    values[5] = knobsMoved ? 0.8f : 0.5f;
    return values;
}

/** Noise in [-0.75, 0.75) on a DC offset of 0.125 on the left, so that the sums and the DC remover have work. */
inline float inputSample (int channel, int frame) noexcept
{
    auto x = (std::uint32_t) (frame * 2 + channel) * 0x9e3779b9u + 0x7f4a7c15u;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;

    const auto noise = (float) ((std::int32_t) (x >> 8) - (1 << 23)) / (float) (1 << 23);
    return noise * 0.75f + (channel == 0 ? 0.125f : 0.0f);
}

/** One rendered stereo signal. */
struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

/** The first frame at which two signals differ in any bit, or -1 when they are identical. */
inline int firstDifference (const StereoSignal& actual, const StereoSignal& expected)
{
    if (actual.left.size() != expected.left.size() || actual.right.size() != expected.right.size())
        return 0;

    for (size_t frame = 0; frame < actual.left.size(); ++frame)
        if (std::memcmp (&actual.left[frame], &expected.left[frame], sizeof (float)) != 0
            || std::memcmp (&actual.right[frame], &expected.right[frame], sizeof (float)) != 0)
            return (int) frame;

    return -1;
}

inline StereoSignal makeInput()
{
    StereoSignal input { std::vector<float> ((size_t) numFrames), std::vector<float> ((size_t) numFrames) };

    for (int frame = 0; frame < numFrames; ++frame)
    {
        input.left[(size_t) frame] = inputSample (0, frame);
        input.right[(size_t) frame] = inputSample (1, frame);
    }

    return input;
}

/* The reference file holds, for each case in order, the left and then the right output as raw floats. */
inline bool writeReference (const std::string& path, const std::vector<StereoSignal>& outputs)
{
    std::ofstream file (path, std::ios::binary | std::ios::trunc);

    for (const auto& output : outputs)
    {
        file.write (reinterpret_cast<const char*> (output.left.data()), (std::streamsize) (output.left.size() * sizeof (float)));
        file.write (reinterpret_cast<const char*> (output.right.data()), (std::streamsize) (output.right.size() * sizeof (float)));
    }

    return file.good();
}

/** All cases of the reference file, or none when the file is missing or has the wrong size. */
inline std::vector<StereoSignal> readReference (const std::string& path)
{
    std::ifstream file (path, std::ios::binary | std::ios::ate);
    const auto expectedBytes = (std::streamoff) numCases * 2 * numFrames * (std::streamoff) sizeof (float);

    if (! file || (std::streamoff) file.tellg() != expectedBytes)
        return {};

    file.seekg (0);
    std::vector<StereoSignal> outputs ((size_t) numCases);

    for (auto& output : outputs)
    {
        output.left.resize ((size_t) numFrames);
        output.right.resize ((size_t) numFrames);
        file.read (reinterpret_cast<char*> (output.left.data()), (std::streamsize) (numFrames * sizeof (float)));
        file.read (reinterpret_cast<char*> (output.right.data()), (std::streamsize) (numFrames * sizeof (float)));
    }

    return file ? outputs : std::vector<StereoSignal> {};
}

/** The cases' parameter values in the parameters' own units, as an LV2 host writes them to the control
    ports: for each case in order, the six values as raw floats. */
using PortValues = std::array<float, numParameters>;

inline bool writePortValues (const std::string& path, const std::vector<PortValues>& cases)
{
    std::ofstream file (path, std::ios::binary | std::ios::trunc);

    for (const auto& values : cases)
        file.write (reinterpret_cast<const char*> (values.data()), (std::streamsize) sizeof (values));

    return file.good();
}

/** The port values of all cases, or none when the file is missing or has the wrong size. */
inline std::vector<PortValues> readPortValues (const std::string& path)
{
    std::ifstream file (path, std::ios::binary | std::ios::ate);

    if (! file || (std::streamoff) file.tellg() != (std::streamoff) (numCases * sizeof (PortValues)))
        return {};

    file.seekg (0);
    std::vector<PortValues> cases ((size_t) numCases);

    for (auto& values : cases)
        file.read (reinterpret_cast<char*> (values.data()), (std::streamsize) sizeof (values));

    return file ? cases : std::vector<PortValues> {};
}

} // namespace quorvel::host
