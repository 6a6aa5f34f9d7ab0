// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchmarkSuites.h"
#include "ReferenceLoops.h"

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
// While ramping, the 10 ms ramp must outlast the largest block, so that every timed frame moves the
// level; the per-frame work does not depend on the rate.
constexpr double rampingSampleRate = 4800000.0;

enum class Mode
{
    Off,
    ToMidSide,
    FromMidSide,
    ToSampleDelta,
    FromSampleDeltaAtRest,
    FromSampleDeltaRamping
};

enum class Input
{
    Normal,
    Silence,
    Denormal
};

struct Case
{
    Mode mode;
    int channels;
    int blockSize;
    Input input;
};

const char* nameOf (Mode mode)
{
    switch (mode)
    {
        case Mode::Off:
            return "Off";
        case Mode::ToMidSide:
            return "ToMidSide";
        case Mode::FromMidSide:
            return "FromMidSide";
        case Mode::ToSampleDelta:
            return "ToSampleDelta";
        case Mode::FromSampleDeltaAtRest:
            return "FromSampleDelta.atRest";
        case Mode::FromSampleDeltaRamping:
            return "FromSampleDelta.ramping";
    }
    return "";
}

const char* nameOf (Input input)
{
    switch (input)
    {
        case Input::Normal:
            return "normal";
        case Input::Silence:
            return "silence";
        case Input::Denormal:
            return "denormal";
    }
    return "";
}

std::string caseName (const char* kind, const char* mode, const Case& c)
{
    std::string name = kind;
    if (mode != nullptr)
        name += std::string ("/") + mode;
    return name + (c.channels == 2 ? "/stereo/" : "/mono/") + std::to_string (c.blockSize) + "/" + nameOf (c.input);
}

ReferenceLoops::Mode referenceModeOf (Mode mode)
{
    switch (mode)
    {
        case Mode::Off:
            return ReferenceLoops::Mode::Off;
        case Mode::ToMidSide:
            return ReferenceLoops::Mode::ToMidSide;
        case Mode::FromMidSide:
            return ReferenceLoops::Mode::FromMidSide;
        case Mode::ToSampleDelta:
            return ReferenceLoops::Mode::ToSampleDelta;
        case Mode::FromSampleDeltaAtRest:
        case Mode::FromSampleDeltaRamping:
            return ReferenceLoops::Mode::FromSampleDelta;
    }
    return ReferenceLoops::Mode::Off;
}

/** The block every timed iteration starts from: noise at normal level, silence, or noise scaled into
        the denormal range. */
juce::AudioBuffer<float> makeSource (const Case& c)
{
    juce::AudioBuffer<float> source (c.channels, c.blockSize);
    std::mt19937 random (1234u);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const float scale = c.input == Input::Denormal ? 1e-40f : 1.0f;

    for (int channel = 0; channel < c.channels; ++channel)
        for (int i = 0; i < c.blockSize; ++i)
            source.setSample (channel, i, c.input == Input::Silence ? 0.0f : noise (random) * scale);

    return source;
}

/** Puts the block's input back, as a host hands over fresh input for every block; every measured
        loop, the references included, pays it. */
void refill (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& source) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), source.getReadPointer (channel), buffer.getNumSamples());
}

// The level moves between the extremes of its range: far enough that the ramp never arrives.
constexpr float lowLevel = 0.0f, highLevel = 1.0f;
constexpr double lowLevelDb = -10.0, highLevelDb = 30.0;

void processBlockCase (benchmark::State& state, Case c)
{
    const bool ramping = c.mode == Mode::FromSampleDeltaRamping;
    const double rate = ramping ? rampingSampleRate : sampleRate;

    TranzelAudioProcessor processor;
    processor.enableAllBuses(); // as every plug-in client does

    if (c.channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        processor.setBusesLayout (mono);
    }

    processor.setRateAndBufferSizeDetails (rate, c.blockSize);
    processor.prepareToPlay (rate, c.blockSize);

    processor.toMidSide->setValueNotifyingHost (c.mode == Mode::ToMidSide ? 1.0f : 0.0f);
    processor.fromMidSide->setValueNotifyingHost (c.mode == Mode::FromMidSide ? 1.0f : 0.0f);
    processor.toSampleDelta->setValueNotifyingHost (c.mode == Mode::ToSampleDelta ? 1.0f : 0.0f);
    processor.fromSampleDelta->setValueNotifyingHost (ramping || c.mode == Mode::FromSampleDeltaAtRest ? 1.0f : 0.0f);

    const auto source = makeSource (c);
    juce::AudioBuffer<float> buffer (c.channels, c.blockSize);
    juce::MidiBuffer midi;

    // Bring the level ramp to its state: the first recalculation finds it at rest at 1 dB; a second one
    // gives it the speed towards the parameter's 10 dB, where it arrives within 10 ms.
    buffer.clear();
    processor.processBlock (buffer, midi);
    processor.RequestPreCalculate();

    for (int frames = 0; frames < (int) rate / 50; frames += c.blockSize)
    {
        refill (buffer, source);
        processor.processBlock (buffer, midi);

        if (ramping)
            break;
    }

    bool high = false;

    for (auto _ : state)
    {
        if (ramping)
        {
            high = ! high;
            // What a host's automation does between blocks: a plain store of the parameter's value.
            static_cast<juce::AudioProcessorParameter&> (*processor.softClampLevel).setValue (high ? highLevel : lowLevel);
        }

        refill (buffer, source);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);

    const double level = processor.getCurrentLevel();

    if (ramping && ! (processor.getLevelStep() > 0.0 && level > lowLevelDb && level < highLevelDb))
        state.SkipWithError ("the level ramp came to rest");

    // The ramp lands exactly on its target, so at rest the level is +10 dB to the bit.
    if (c.mode == Mode::FromSampleDeltaAtRest && ! std::equal_to<double>() (level, 10.0))
        state.SkipWithError ("the level ramp has not arrived");
}

void floorCase (benchmark::State& state, Case c)
{
    const auto source = makeSource (c);
    juce::AudioBuffer<float> buffer (c.channels, c.blockSize);

    for (auto _ : state)
    {
        refill (buffer, source);
        ReferenceLoops::floorPass (buffer.getWritePointer (0), c.channels == 2 ? buffer.getWritePointer (1) : nullptr, c.blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
}

void limitCase (benchmark::State& state, Case c)
{
    const bool ramping = c.mode == Mode::FromSampleDeltaRamping;
    const double rate = ramping ? rampingSampleRate : sampleRate;
    // The same speed as the processor's ramp: 9 dB (1 dB to the parameter's 10 dB) in 10 ms.
    ReferenceLoops limit (rate, 10.0, ramping ? 1.0 : 10.0, ramping ? 9.0 / (0.01 * rate) : 0.0);
    const auto source = makeSource (c);
    juce::AudioBuffer<float> buffer (c.channels, c.blockSize);
    const auto mode = referenceModeOf (c.mode);
    bool high = false;

    for (auto _ : state)
    {
        if (ramping)
        {
            high = ! high;
            limit.targetLevel = high ? highLevelDb : lowLevelDb;
        }

        refill (buffer, source);
        // The design flushes denormals for every block; the limit pays the same.
        juce::ScopedNoDenormals noDenormals;
        limit.process (mode, buffer.getWritePointer (0), c.channels == 2 ? buffer.getWritePointer (1) : nullptr, c.blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * c.blockSize);
}
} // namespace

void registerProcessBenchmarks()
{
    const Mode modes[] = { Mode::Off, Mode::ToMidSide, Mode::FromMidSide, Mode::ToSampleDelta,
                           Mode::FromSampleDeltaAtRest, Mode::FromSampleDeltaRamping };
    const Input inputs[] = { Input::Normal, Input::Silence, Input::Denormal };

    for (const int channels : { 2, 1 })
    {
        for (const int blockSize : { 32, 512, 4096 })
        {
            for (const auto input : inputs)
            {
                const Case floor { Mode::Off, channels, blockSize, input };
                benchmark::RegisterBenchmark (caseName ("Floor", nullptr, floor).c_str(), floorCase, floor);

                for (const auto mode : modes)
                {
                    const Case c { mode, channels, blockSize, input };
                    benchmark::RegisterBenchmark (caseName ("Process", nameOf (mode), c).c_str(), processBlockCase, c);
                    benchmark::RegisterBenchmark (caseName ("Limit", nameOf (mode), c).c_str(), limitCase, c);
                }
            }
        }
    }
}
