// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ExpectedJuceAssertions.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float denormal = 1.0e-40f;

/** A NaN frame may spoil its own output and the next one (the to-delta path differences against it). */
constexpr long recoveryFrames = 2;

enum class Input
{
    silence,
    denormals,
    hugePositive,
    hugeNegative,
    positiveInfinity,
    negativeInfinity,
    notANumber,
    mixed
};

const char* nameOf (Input input)
{
    switch (input)
    {
        case Input::silence:
            return "silence";
        case Input::denormals:
            return "denormals";
        case Input::hugePositive:
            return "+1e30";
        case Input::hugeNegative:
            return "-1e30";
        case Input::positiveInfinity:
            return "+inf";
        case Input::negativeInfinity:
            return "-inf";
        case Input::notANumber:
            return "NaN";
        case Input::mixed:
            return "mixed";
    }

    return "?";
}

/** Sample i of channel c: the input kind throughout, or for `mixed` a tone with every kind sprinkled in. */
float sampleOf (Input input, int channel, long i)
{
    const float tone = 0.5f * (float) std::sin ((double) i * (channel == 0 ? 0.01 : 0.013));

    switch (input)
    {
        case Input::silence:
            return 0.0f;
        case Input::denormals:
            return (i + channel) % 2 == 0 ? denormal : -denormal;
        case Input::hugePositive:
            return 1.0e30f;
        case Input::hugeNegative:
            return -1.0e30f;
        case Input::positiveInfinity:
            return inf;
        case Input::negativeInfinity:
            return -inf;
        case Input::notANumber:
            return quietNaN;
        case Input::mixed:
            break;
    }

    const float sprinkled[] = { quietNaN, inf, -inf, 1.0e30f, -1.0e30f, denormal, quietNaN };
    const long slot = i % 997;
    return slot < (long) std::size (sprinkled) && (slot + channel) % 3 != 2 ? sprinkled[slot] : tone;
}

std::unique_ptr<TranzelAudioProcessor> makeProcessor (int numChannels, int mode)
{
    auto processor = std::make_unique<TranzelAudioProcessor>();

    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor->setBusesLayout (layout));

    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->toMidSide->setValueNotifyingHost ((mode & 1) ? 1.0f : 0.0f);
    processor->fromMidSide->setValueNotifyingHost ((mode & 2) ? 1.0f : 0.0f);
    processor->toSampleDelta->setValueNotifyingHost ((mode & 4) ? 1.0f : 0.0f);
    processor->fromSampleDelta->setValueNotifyingHost ((mode & 8) ? 1.0f : 0.0f);
    return processor;
}

/** Feeds blocks of the given sizes and checks that every output frame is finite unless a NaN
        entered at most recoveryFrames - 1 frames before it. Returns the number of frames checked. */
class FiniteOutputCheck
{
public:
    FiniteOutputCheck (TranzelAudioProcessor& processorToUse, int channels)
        : processor (processorToUse)
        , numChannels (channels)
    {
    }

    void run (Input input, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, sampleOf (input, channel, frame + i));

        std::vector<long> nanFrames;

        for (int i = 0; i < numSamples; ++i)
            for (int channel = 0; channel < numChannels; ++channel)
                if (std::isnan (buffer.getSample (channel, i)))
                    nanFrames.push_back (frame + i);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        size_t nextNaN = 0;

        for (int i = 0; i < numSamples; ++i, ++frame)
        {
            while (nextNaN < nanFrames.size() && nanFrames[nextNaN] <= frame)
                lastNaNFrame = nanFrames[nextNaN++];

            if (frame - lastNaNFrame < recoveryFrames)
                continue;

            for (int channel = 0; channel < numChannels; ++channel)
            {
                if (! std::isfinite (buffer.getSample (channel, i)))
                {
                    ADD_FAILURE() << "non-finite output at frame " << frame << ", channel " << channel
                                  << ", last NaN input at frame " << lastNaNFrame;
                    return;
                }
            }
        }
    }

private:
    TranzelAudioProcessor& processor;
    const int numChannels;
    long frame = 0;
    long lastNaNFrame = std::numeric_limits<long>::min() / 2;
};

/** Sets a value the way a host does, without notifying anyone. */
void setAsHost (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
}

/** Every mid/side path (off, to, from) crossed with every delta path (off, to, from). */
constexpr int representativeModes[] = { 0, 1, 2, 4, 5, 6, 8, 9, 10 };
} // namespace

// Ordinary block sizes: every switch combination, both layouts, every kind of input, each followed by
// an ordinary block in which the output must be finite again after the last NaN.
TEST (BadAudio, EveryModeLayoutAndInputGivesFiniteOutput)
{
    const int blockSizes[] = { 0, 1, 7, 4096 };
    const Input inputs[] = { Input::silence, Input::denormals, Input::hugePositive, Input::hugeNegative,
                             Input::positiveInfinity, Input::negativeInfinity, Input::notANumber, Input::mixed };

    for (int numChannels = 1; numChannels <= 2; ++numChannels)
        for (int mode = 0; mode < 16; ++mode)
            for (auto input : inputs)
                for (auto numSamples : blockSizes)
                {
                    SCOPED_TRACE (testing::Message() << numChannels << " channel(s), mode " << mode << ", "
                                                     << nameOf (input) << ", block of " << numSamples);
                    auto processor = makeProcessor (numChannels, mode);
                    FiniteOutputCheck check (*processor, numChannels);
                    check.run (input, numSamples);
                    check.run (Input::silence, 64);
                    check.run (Input::mixed, 1500);
                }
}

// The largest block that the base is built for, and a longer one, in every path of the chain.
TEST (BadAudio, LongBlocksGiveFiniteOutput)
{
    const int blockSizes[] = { 524288, 1048577 };

    for (int numChannels = 1; numChannels <= 2; ++numChannels)
        for (auto mode : representativeModes)
            for (auto numSamples : blockSizes)
            {
                SCOPED_TRACE (testing::Message() << numChannels << " channel(s), mode " << mode << ", block of " << numSamples);
                auto processor = makeProcessor (numChannels, mode);
                FiniteOutputCheck check (*processor, numChannels);
                check.run (Input::mixed, numSamples);
                check.run (Input::hugeNegative, 3);
                check.run (Input::silence, 64);
            }
}

// A host can store a NaN in a float parameter through setValue. While it is there the output stays
// finite, and once the host sets an ordinary value again the filter and the level ramp work as before.
TEST (BadAudio, NaNParametersDoNotPoisonTheChain)
{
    struct ParameterCase
    {
        float clampLevel;
        float dcRemover;
    };

    const ParameterCase cases[] = {
        { quietNaN, 0.5f },
        { 0.5f, quietNaN },
        { quietNaN, quietNaN },
        { 0.0f, 0.0f },
        { 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clamp level " << c.clampLevel << ", DC remover " << c.dcRemover);
        auto processor = makeProcessor (2, 8);
        FiniteOutputCheck check (*processor, 2);
        check.run (Input::hugePositive, 256);

        // An open editor asks for a recalculation on every tick, so one falls while the NaN is there.
        {
            // JUCE's parameter range asserts that a host's value lies in 0 to 1, which a NaN does not.
            const ExpectedJuceAssertions nanFromTheHost;
            setAsHost (*processor->softClampLevel, c.clampLevel);
            setAsHost (*processor->dcRemover, c.dcRemover);
        }
        check.run (Input::hugePositive, 4096);
        processor->RequestPreCalculate();
        check.run (Input::mixed, 4096);

        // Back to +10 dB and 10 Hz, set as a host does, without a recalculation request: the periodic
        // recalculation picks them up.
        setAsHost (*processor->softClampLevel, 0.5f);
        setAsHost (*processor->dcRemover, 0.5f);
        check.run (Input::hugePositive, juce::AudioProcessorQuorvel::preCalculatePeriod + 4096);

        EXPECT_DOUBLE_EQ (processor->getCurrentLevel(), 10.0);
        EXPECT_NEAR (processor->getDcFilter().b0, 96000.0 / (96000.0 + 10.0 * (double) 6.283186f), 1e-12);
        EXPECT_NEAR (std::abs (processor->getAccumulatorLeft()), std::pow (10.0, 0.5), 1e-9);
    }
}

// Implausible rates and wild block-size changes between prepareToPlay calls, as a host might make them.
// The chain keeps the last plausible rate (96 kHz before any) and the output stays finite.
TEST (BadAudio, ImplausibleRatesAndBlockSizeChanges)
{
    struct HostCase
    {
        double sampleRate;
        int declaredBlockSize;
        int blockSize;
        double rateInUse;
    };

    const HostCase cases[] = {
        { 0.0, 0, 1, 96000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 524288, 3, 96000.0 },
        { 999.0, 1, 524288, 96000.0 },
        { 1000.0, 524288, 1, 1000.0 },
        { 10000000001.0, 1, 4096, 1000.0 },
        { std::numeric_limits<double>::infinity(), -1, 17, 1000.0 },
        { -44100.0, std::numeric_limits<int>::max(), 64, 1000.0 },
        { 10000000000.0, 64, 1048577, 10000000000.0 },
        { 44100.0, 0, 0, 10000000000.0 },
        { 44100.0, 1, 1, 44100.0 },
    };

    for (int numChannels = 1; numChannels <= 2; ++numChannels)
    {
        auto processor = makeProcessor (numChannels, 8);
        FiniteOutputCheck check (*processor, numChannels);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << numChannels << " channel(s), rate " << c.sampleRate << ", block of " << c.blockSize);
            processor->releaseResources();
            processor->setRateAndBufferSizeDetails (c.sampleRate, c.declaredBlockSize);
            processor->prepareToPlay (c.sampleRate, c.declaredBlockSize);
            processor->RequestPreCalculate();
            check.run (Input::mixed, c.blockSize);

            if (c.blockSize > 0)
            {
                const double k = 2.0 * c.rateInUse;
                EXPECT_DOUBLE_EQ (processor->getDcFilter().b0, k / (k + 10.0 * (double) 6.283186f));
            }
        }
    }
}
