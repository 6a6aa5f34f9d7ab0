// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes value texts for every translation with arbitrary values, ranges, units and mode names, and reads
// arbitrary typed text back. Any crash, sanitizer report, text beyond the fixed buffer's 49 bytes or typed
// value outside 0 to 1 is a finding.

#include "framework/AudioParameterFloatQuorvel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using Parameter = juce::AudioParameterFloatQuorvel;

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "ValueTextFuzzer: %s\n", what);
        std::abort();
    }
}

/** Any 32 bits as a float, so NaN, infinities and denormals come up as often as ordinary numbers. */
float consumeFloatBits (FuzzedDataProvider& input)
{
    const auto bits = input.ConsumeIntegral<uint32_t>();
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

double consumeDoubleBits (FuzzedDataProvider& input)
{
    const auto bits = input.ConsumeIntegral<uint64_t>();
    double value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

bool isValidUtf8 (const std::string& text)
{
    return juce::CharPointer_UTF8::isValidString (text.c_str(), (int) text.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);

    const auto translation = static_cast<Parameter::ValueTranslation> (input.ConsumeIntegralInRange<int> (Parameter::Linear, Parameter::Duration));
    const float minimum = consumeFloatBits (input);
    const float maximum = consumeFloatBits (input);
    const float x = consumeFloatBits (input);
    const double seconds = consumeDoubleBits (input);
    const auto parts = input.ConsumeIntegralInRange<unsigned int> (0, 12);
    const int numSteps = input.ConsumeIntegral<int>();
    const auto numModeNames = input.ConsumeIntegralInRange<int> (0, 3);
    const auto unit = input.ConsumeRandomLengthString (40);

    Parameter parameter ("fuzzed", "Fuzzed", minimum, maximum, 0.0f, translation, unit);
    parameter.numSteps = numSteps;
    bool namesValid = true;

    for (int i = 0; i < numModeNames; ++i)
    {
        parameter.modeNames.push_back (input.ConsumeRandomLengthString (80));
        namesValid = namesValid && isValidUtf8 (parameter.modeNames.back());
    }

    const auto text = parameter.GetValueAsText (x);
    require (text.size() <= 49, "a value text is longer than 49 bytes");
    require (std::strlen (text.c_str()) == text.size(), "a value text holds a zero byte");

    if (isValidUtf8 (unit) && namesValid)
        require (isValidUtf8 (text), "a value text made of valid UTF-8 is not valid UTF-8");

    // The host's path: the same text for the value limited to 0 to 1.
    const juce::AudioProcessorParameter& asSeenByHost = parameter;
    require (std::isnan (x) || asSeenByHost.getText (x, 1024) == asSeenByHost.getText (juce::jlimit (0.0f, 1.0f, x), 1024),
             "the host's text does not limit the value");

    const auto duration = Parameter::ShowDuration (seconds, parts);
    require (std::strlen (duration.c_str()) == duration.size(), "a duration text holds a zero byte");

    // What a user types into the host's field for this parameter, and the parameter's own text. A host's
    // field is a juce::String, which holds valid UTF-8 only: JUCE asserts that it is given that, and its
    // conversion overruns its buffer when it is not. Other bytes (a text made of malformed names) stand
    // for no text at all.
    const auto typed = input.ConsumeRandomLengthString (80);
    const auto asHostText = [] (const std::string& bytes)
    { return isValidUtf8 (bytes) ? juce::String::fromUTF8 (bytes.data(), (int) bytes.size()) : juce::String(); };

    for (const auto& each : { asHostText (typed), asHostText (text) })
    {
        const float value = asSeenByHost.getValueForText (each);
        require (value >= 0.0f && value <= 1.0f, "a typed value is not a normalised value");
    }

    return 0;
}
