// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Restores arbitrary bytes as a settings document, then saves, restores the save again and processes
// a block. Any crash, sanitizer report or broken property below is a finding.

#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "StateFuzzer: %s\n", what);
        std::abort();
    }
}

// Saves record these in place of the clock, the host's path and the user's name, which differ from run to
// run and machine to machine and would steer a session with a fixed seed differently on each.
juce::MemoryBlock save (const TranzelAudioProcessor& processor)
{
    static const juce::AudioProcessorQuorvel::SaveCircumstances circumstances { 1709647629, "/opt/Host App/bin/host",
                                                                                juce::CharPointer_UTF8 ("Fuzz\xc3\xa9r") };
    juce::MemoryBlock saved;
    processor.SaveSettingsDocument (saved, circumstances);
    return saved;
}

std::unique_ptr<TranzelAudioProcessor> makeProcessor()
{
    auto processor = std::make_unique<TranzelAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 64);
    return processor;
}

juce::Array<juce::AudioProcessorParameterWithID*> parametersWithID (juce::AudioProcessor& processor)
{
    juce::Array<juce::AudioProcessorParameterWithID*> result;

    for (auto* parameter : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            result.add (withID);

    return result;
}

/** Checks the binary wrapper byte by byte and returns the element it holds. */
std::unique_ptr<juce::XmlElement> readSavedDocument (const juce::MemoryBlock& saved)
{
    const auto* bytes = static_cast<const uint8_t*> (saved.getData());
    const auto size = saved.getSize();
    require (size >= 9, "a save is shorter than the wrapper");
    require (bytes[0] == 0x56 && bytes[1] == 0x43 && bytes[2] == 0x32 && bytes[3] == 0x21, "a save lacks the magic number");

    uint32_t length = 0;
    std::memcpy (&length, bytes + 4, sizeof (length));
    require ((size_t) length == size - 9, "a save's length field is not its size minus 9");
    require (bytes[size - 1] == 0, "a save does not end in a zero byte");

    auto element = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) size);
    require (element != nullptr, "a save does not parse as XML");
    require (element->hasTagName ("settings"), "a save's element is not \"settings\"");
    return element;
}

void requireParametersWritten (const juce::XmlElement& document, juce::AudioProcessor& processor)
{
    for (auto* parameter : parametersWithID (processor))
    {
        const auto value = parameter->getValue();
        require (value >= 0.0f && value <= 1.0f, "a restored parameter lies outside 0 to 1");

        char expected[32];
        std::snprintf (expected, sizeof (expected), "%.4f", (double) value);
        require (document.getStringAttribute (parameter->getParameterID()) == expected,
                 "a save does not hold a parameter's value as %.4f");
    }
}

/** Two saves in the same circumstances must list the same attributes with the same values, in the same bytes. */
void requireSameDocument (const juce::MemoryBlock& firstSave, const juce::MemoryBlock& secondSave)
{
    const auto first = readSavedDocument (firstSave);
    const auto second = readSavedDocument (secondSave);
    require (first->getNumAttributes() == second->getNumAttributes(), "a restored save lost or gained attributes");

    for (int i = 0; i < first->getNumAttributes(); ++i)
    {
        require (first->getAttributeName (i) == second->getAttributeName (i), "a restored save reordered its attributes");
        require (first->getAttributeValue (i) == second->getAttributeValue (i), "a restored save changed an attribute's value");
    }

    require (firstSave == secondSave, "a restored save wrote other bytes");
}

void requireFiniteBlock (TranzelAudioProcessor& processor)
{
    constexpr int numSamples = 64;
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float tone = (float) std::sin (i * 0.3);
        buffer.setSample (0, i, i == 7 ? 1.0e30f : tone);
        buffer.setSample (1, i, i == 9 ? -1.0e30f : -tone);
    }

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            require (std::isfinite (buffer.getSample (channel, i)), "finite input gave non-finite output after a restore");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto processor = makeProcessor();
    processor->setStateInformation (data, (int) size);

    const auto saved = save (*processor);
    const auto document = readSavedDocument (saved);
    requireParametersWritten (*document, *processor);

    // A save restored into a fresh instance saves the same document again.
    auto copy = makeProcessor();
    copy->setStateInformation (saved.getData(), (int) saved.getSize());
    requireSameDocument (saved, save (*copy));

    requireFiniteBlock (*processor);
    return 0;
}
