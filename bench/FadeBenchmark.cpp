// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchmarkSuites.h"

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
// The fade's length at 48 kHz: every frame of a block lies inside the fade that its switch starts.
constexpr int fadeBlock = 480;

enum Switch
{
    toMs = 1,
    fromMs = 2,
    toDelta = 4,
    fromDelta = 8
};

struct Pair
{
    const char* name;
    int first, second; // the switches as bit sets
};

void setSwitches (TranzelAudioProcessor& processor, int on)
{
    // What a host's automation does between blocks: a plain store of each value.
    static_cast<juce::AudioProcessorParameter&> (*processor.toMidSide).setValue ((on & toMs) != 0 ? 1.0f : 0.0f);
    static_cast<juce::AudioProcessorParameter&> (*processor.fromMidSide).setValue ((on & fromMs) != 0 ? 1.0f : 0.0f);
    static_cast<juce::AudioProcessorParameter&> (*processor.toSampleDelta).setValue ((on & toDelta) != 0 ? 1.0f : 0.0f);
    static_cast<juce::AudioProcessorParameter&> (*processor.fromSampleDelta).setValue ((on & fromDelta) != 0 ? 1.0f : 0.0f);
}

/** Blocks of 480 frames of noise, the switches going from one setting of the pair to the other before
    each block: in a prepared processor every frame is inside a fade; one never prepared switches at
    once, which gives the steady cost of the same blocks. */
void switchingCase (benchmark::State& state, Pair pair, bool fading)
{
    TranzelAudioProcessor processor;
    processor.enableAllBuses(); // as every plug-in client does
    processor.setRateAndBufferSizeDetails (sampleRate, fadeBlock);

    if (fading)
        processor.prepareToPlay (sampleRate, fadeBlock);

    juce::AudioBuffer<float> source (2, fadeBlock), buffer (2, fadeBlock);
    std::mt19937 random (1234u);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < fadeBlock; ++i)
            source.setSample (channel, i, noise (random));

    juce::MidiBuffer midi;

    // The level ramp arrives at the parameter's level, where a steady From Sample Delta rests.
    setSwitches (processor, fromDelta);
    buffer.clear();
    processor.processBlock (buffer, midi);
    processor.RequestPreCalculate();

    for (int block = 0; block < 4; ++block)
        processor.processBlock (buffer, midi);

    bool second = false;

    for (auto _ : state)
    {
        second = ! second;
        setSwitches (processor, second ? pair.second : pair.first);

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), source.getReadPointer (channel), fadeBlock);

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * fadeBlock);
}
} // namespace

void registerFadeBenchmarks()
{
    const Pair pairs[] = {
        { "Off-ToMidSide", 0, toMs },
        { "ToMidSide-FromMidSide", toMs, fromMs },
        { "Off-ToSampleDelta", 0, toDelta },
        { "Off-FromSampleDelta", 0, fromDelta },
        { "ToSampleDelta-FromSampleDelta", toDelta, fromDelta },
    };

    for (const auto& pair : pairs)
    {
        const std::string suffix = std::string ("/") + pair.name + "/stereo/" + std::to_string (fadeBlock);
        benchmark::RegisterBenchmark (("Switch.faded" + suffix).c_str(), switchingCase, pair, true);
        benchmark::RegisterBenchmark (("Switch.instant" + suffix).c_str(), switchingCase, pair, false);
    }
}
