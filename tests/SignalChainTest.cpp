// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

namespace
{
/** The chain written out plainly, one frame at a time, to hold the processor to its arithmetic. */
struct ReferenceChain
{
    bool toMs = false, fromMs = false, toDelta = false, fromDelta = false, mono = false;
    double levelDb = 10.0, cutOff = 10.0, sampleRate = 48000.0;

    float previous[2] = { 0.0f, 0.0f };
    double sums[2] = { 0.0, 0.0 };
    double b0 = 0.0, b1 = 0.0, a1 = 0.0, lastOut[2] = { 0.0, 0.0 }, lastIn[2] = { 0.0, 0.0 };
    double target = 1.0, current = 1.0, step = 0.00003;
    double stepTarget = std::numeric_limits<double>::quiet_NaN();
    double recalculatedLevel = stepTarget, recalculatedCutOff = stepTarget;

    long sinceRecalculation = 0;

    void preCalculate()
    {
        sinceRecalculation = 0;
        recalculatedLevel = levelDb;
        recalculatedCutOff = cutOff;
        const double k = 2.0 * sampleRate, w = cutOff * (double) 6.283186f, n = 1.0 / (k + w);
        b0 = k * n;
        b1 = -(k * n);
        a1 = (k - w) * n;
        target = levelDb;

        // A new level gets the speed that reaches it in 10 ms; the same level keeps the speed it has.
        if (! std::equal_to<double>() (target, stepTarget))
        {
            stepTarget = target;
            step = std::abs (target - current) / (0.01 * sampleRate);
        }
    }

    /** A block recalculates when asked to, and when either float parameter moved since the last time. */
    void startBlock (bool requested)
    {
        const std::equal_to<double> same;

        if (requested || ! same (levelDb, recalculatedLevel) || ! same (cutOff, recalculatedCutOff))
            preCalculate();
    }

    /** One frame of a block as the host gives it: the input clamp (in mono the one channel is both
        left and right), the periodic recalculation, then the chain. */
    std::pair<float, float> next (float l, float r)
    {
        const auto clampInput = [] (float v, float lower)
        { return v > 20.0f ? 20.0f : (v < lower ? lower : v); };

        if (sinceRecalculation == 262143)
            preCalculate();

        ++sinceRecalculation;
        const float left = clampInput (l, -30.0f);
        return frame (left, mono ? left : clampInput (r, -20.0f));
    }

    std::pair<float, float> frame (float l, float r)
    {
        float x[2] = { l, r };

        if (toMs)
            x[0] = l + r, x[1] = r - l;
        else if (fromMs)
            x[0] = r - l, x[1] = r + l;

        if (toDelta)
        {
            const float out[2] = { (x[0] - previous[0]) * 3.1623f, (x[1] - previous[1]) * 3.1623f };
            previous[0] = x[0];
            previous[1] = x[1];
            return { out[0], out[1] };
        }

        if (! fromDelta)
            return { x[0], x[1] };

        if (current < target)
            current = std::min (current + step, target);
        else if (current > target)
            current = std::max (current - step, target);

        const double g = std::pow (10.0, current / 20.0);
        float out[2];

        for (int c = 0; c < 2; ++c)
        {
            sums[c] += (double) (x[c] * 0.31623f);
            sums[c] = std::clamp (sums[c] / g, -1.0, 1.0) * g;
            sums[c] = std::isnan (sums[c]) ? 0.0 : sums[c]; // a sum poisoned by a NaN restarts from 0
            const double y = lastIn[c] * b1 + sums[c] * b0 + lastOut[c] * a1;
            lastIn[c] = sums[c];
            lastOut[c] = std::isnan (y) ? 0.0 : y;
            out[c] = (float) y;
        }

        return { out[0], out[1] };
    }
};

juce::AudioBuffer<float> randomStereo (int numSamples, unsigned seed, float range)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> distribution (-range, range);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, distribution (random));

    return buffer;
}

void process (TranzelAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

void setSwitches (TranzelAudioProcessor& processor, int combination)
{
    processor.toMidSide->setValueNotifyingHost ((combination & 1) ? 1.0f : 0.0f);
    processor.fromMidSide->setValueNotifyingHost ((combination & 2) ? 1.0f : 0.0f);
    processor.toSampleDelta->setValueNotifyingHost ((combination & 4) ? 1.0f : 0.0f);
    processor.fromSampleDelta->setValueNotifyingHost ((combination & 8) ? 1.0f : 0.0f);
}

std::pair<float, float> processOneFrame (TranzelAudioProcessor& processor, float left, float right)
{
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, left);
    buffer.setSample (1, 0, right);
    process (processor, buffer);
    return { buffer.getSample (0, 0), buffer.getSample (1, 0) };
}

constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (SignalChain, EverySwitchCombinationFollowsTheFormulasExactly)
{
    for (int combination = 0; combination < 16; ++combination)
    {
        SCOPED_TRACE (combination);
        TranzelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 4096);
        setSwitches (processor, combination);
        processor.softClampLevel->setValueNotifyingHost (0.3f);
        processor.dcRemover->setValueNotifyingHost (0.7f);

        ReferenceChain reference;
        reference.toMs = combination & 1;
        reference.fromMs = combination & 2;
        reference.toDelta = combination & 4;
        reference.fromDelta = combination & 8;
        reference.levelDb = processor.softClampLevel->GetMappedValue();
        reference.cutOff = processor.dcRemover->GetMappedValue();

        // Two blocks with a recalculation between them, so that the ramp has a speed in the second.
        for (int block = 0; block < 2; ++block)
        {
            auto buffer = randomStereo (block == 0 ? 300 : 4096, 17u + (unsigned) (combination * 2 + block), 1.5f);
            const auto input = buffer;
            process (processor, buffer);
            reference.startBlock (true);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto [left, right] = reference.frame (input.getSample (0, i), input.getSample (1, i));
                ASSERT_EQ (buffer.getSample (0, i), left) << "block " << block << " frame " << i;
                ASSERT_EQ (buffer.getSample (1, i), right) << "block " << block << " frame " << i;
            }

            processor.RequestPreCalculate();
        }
    }
}

TEST (SignalChain, EveryModeAndLayoutFollowsTheFormulasThroughClampsNaNsAndTheRecalculationPeriod)
{
    // Blocks of many lengths, input far beyond the clamp with infinities and NaNs among it, and a long
    // block across the periodic recalculation, where a rate set without preparing takes effect.
    const int lengths[] = { 1, 7, 64, 333, 4096, 262143 + 50 };
    const auto same = [] (float a, float b)
    { return std::equal_to<float>() (a, b) || (std::isnan (a) && std::isnan (b)); };

    for (const bool mono : { false, true })
    {
        for (int combination = 0; combination < 16; ++combination)
        {
            SCOPED_TRACE (testing::Message() << (mono ? "mono" : "stereo") << ", switches " << combination);
            TranzelAudioProcessor processor;

            if (mono)
            {
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (juce::AudioChannelSet::mono());
                layout.outputBuses.add (juce::AudioChannelSet::mono());
                ASSERT_TRUE (processor.setBusesLayout (layout));
            }

            processor.setRateAndBufferSizeDetails (48000.0, 4096);
            setSwitches (processor, combination);
            processor.softClampLevel->setValueNotifyingHost (0.3f);
            processor.dcRemover->setValueNotifyingHost (0.7f);

            ReferenceChain reference;
            reference.toMs = combination & 1;
            reference.fromMs = combination & 2;
            reference.toDelta = combination & 4;
            reference.fromDelta = combination & 8;
            reference.mono = mono;
            reference.levelDb = processor.softClampLevel->GetMappedValue();
            reference.cutOff = processor.dcRemover->GetMappedValue();
            std::mt19937 random (5u + (unsigned) combination);
            std::uniform_real_distribution<float> wide (-40.0f, 40.0f);
            std::uniform_int_distribution<int> rare (0, 499);

            for (size_t block = 0; block < std::size (lengths); ++block)
            {
                const int n = lengths[block];
                juce::AudioBuffer<float> buffer (mono ? 1 : 2, n);

                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const int pick = rare (random);
                        const float special[] = { quietNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
                        buffer.setSample (channel, i, pick < 3 ? special[pick] : wide (random));
                    }
                }

                if (block + 1 == std::size (lengths))
                {
                    processor.setRateAndBufferSizeDetails (44100.0, 4096);
                    reference.sampleRate = 44100.0;
                }

                const auto input = buffer;
                process (processor, buffer);
                reference.startBlock (block == 0);
                int mismatches = 0, first = -1;

                for (int i = 0; i < n; ++i)
                {
                    const auto [left, right] = reference.next (input.getSample (0, i), input.getSample (mono ? 0 : 1, i));

                    if (! same (buffer.getSample (0, i), left) || (! mono && ! same (buffer.getSample (1, i), right)))
                    {
                        first = first < 0 ? i : first;
                        ++mismatches;
                    }
                }

                ASSERT_EQ (mismatches, 0) << "block " << block << ", first at frame " << first;
            }

            EXPECT_EQ (processor.getDcFilter().b0, reference.b0); // the new rate has arrived
        }
    }
}

namespace
{
/** Processes blocks through the frame hook alone, as the base would without the span hook: denormals
    flushed, the input clamp, PreCalculate before a block when one is due, and again every
    preCalculatePeriod frames. */
class FrameByFrame
{
public:
    FrameByFrame (TranzelAudioProcessor& processorToUse, bool monoLayout)
        : processor (processorToUse)
        , mono (monoLayout)
    {
    }

    /** A recalculation falls due at a block's start when requested, and when either float parameter
        moved since the last one. */
    void process (juce::AudioBuffer<float>& buffer, bool requested)
    {
        const juce::ScopedNoDenormals noDenormals;
        const std::equal_to<float> same;

        if (requested || ! same (processor.softClampLevel->get(), recalculatedLevel) || ! same (processor.dcRemover->get(), recalculatedCutOff))
            recalculate();

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (sinceRecalculation == juce::AudioProcessorQuorvel::preCalculatePeriod)
                recalculate();

            ++sinceRecalculation;
            const float left = juce::AudioProcessorQuorvel::ClampLeftInput (buffer.getSample (0, i));
            const float right = mono ? left : juce::AudioProcessorQuorvel::ClampRightInput (buffer.getSample (1, i));
            const auto out = processor.ProcessPerSample ({ left, right });
            buffer.setSample (0, i, out.left);

            if (! mono)
                buffer.setSample (1, i, out.right);
        }
    }

private:
    void recalculate()
    {
        processor.PreCalculate();
        sinceRecalculation = 0;
        recalculatedLevel = processor.softClampLevel->get();
        recalculatedCutOff = processor.dcRemover->get();
    }

    TranzelAudioProcessor& processor;
    const bool mono;
    int sinceRecalculation = 0;
    float recalculatedLevel = -1.0f, recalculatedCutOff = -1.0f;
};

bool sameBits (float a, float b)
{
    return std::equal_to<float>() (a, b) ? std::signbit (a) == std::signbit (b) : std::isnan (a) && std::isnan (b);
}
} // namespace

TEST (SignalChain, SpansComputeWhatTheFrameHookComputes)
{
    // processBlock runs the span loops; a twin runs ProcessPerSample frame by frame with the same
    // recalculations. Both go through every mode in turn on one pair of instances, so that the state
    // each mode leaves is carried into the next, with block lengths that meet the loops' edges, the level
    // moved and recalculations requested between blocks, input beyond the clamp with infinities and NaNs,
    // and a long block in which the periodic recalculation takes a new rate.
    const int lengths[] = { 1, 2, 3, 7, 16, 61, 256, 1000 };
    constexpr int longBlock = juce::AudioProcessorQuorvel::preCalculatePeriod + 500;

    for (const bool mono : { false, true })
    {
        SCOPED_TRACE (mono ? "mono" : "stereo");
        TranzelAudioProcessor spans, frames;
        FrameByFrame twin (frames, mono);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (mono ? 1 : 2));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (mono ? 1 : 2));
        ASSERT_TRUE (spans.setBusesLayout (layout));

        for (auto* processor : { &spans, &frames })
        {
            processor->setRateAndBufferSizeDetails (48000.0, 4096);
            processor->dcRemover->setValueNotifyingHost (0.7f);
        }

        std::mt19937 random (mono ? 7u : 3u);
        std::uniform_real_distribution<float> wide (-40.0f, 40.0f);
        std::uniform_int_distribution<int> rare (0, 299);
        int block = 0;

        const auto runBlock = [&] (int combination, int length, float level, bool requested)
        {
            for (auto* processor : { &spans, &frames })
            {
                setSwitches (*processor, combination);
                processor->softClampLevel->setValueNotifyingHost (level);
            }

            if (requested)
                spans.RequestPreCalculate();

            juce::AudioBuffer<float> buffer (mono ? 1 : 2, length);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            {
                for (int i = 0; i < length; ++i)
                {
                    const int pick = rare (random);
                    const float special[] = { quietNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
                    buffer.setSample (channel, i, pick < 3 ? special[pick] : wide (random) * (pick % 2 == 0 ? 1.0f : 0.01f));
                }
            }

            auto byFrames = buffer;
            process (spans, buffer);
            twin.process (byFrames, block == 0 || requested);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (sameBits (buffer.getSample (channel, i), byFrames.getSample (channel, i)))
                        << "block " << block << " (switches " << combination << ", " << length << " frames), channel " << channel
                        << ", frame " << i << ": " << buffer.getSample (channel, i) << " against " << byFrames.getSample (channel, i);

            ++block;
        };

        for (int combination = 0; combination < 16; ++combination)
            for (size_t l = 0; l < std::size (lengths); ++l)
                ASSERT_NO_FATAL_FAILURE (runBlock (combination, lengths[l], l % 3 == 2 ? 0.9f : 0.3f, l % 4 == 1));

        // A new rate that only the periodic recalculation brings, in the middle of a long block; then a
        // level that ramps at the start of one, through encoding.
        for (auto* processor : { &spans, &frames })
            processor->setRateAndBufferSizeDetails (44100.0, 4096);

        ASSERT_NO_FATAL_FAILURE (runBlock (8, longBlock, 0.3f, false));
        const double w = (double) spans.dcRemover->GetMappedValue() * (double) 6.283186f;
        EXPECT_DOUBLE_EQ (spans.getDcFilter().b0, 88200.0 / (88200.0 + w));
        ASSERT_NO_FATAL_FAILURE (runBlock (9, longBlock, 0.2f, false));

        const auto same = [] (double a, double b)
        { return std::equal_to<double>() (a, b); };
        EXPECT_TRUE (same (spans.getCurrentLevel(), frames.getCurrentLevel()));
        EXPECT_TRUE (same (spans.getAccumulatorLeft(), frames.getAccumulatorLeft()));
        EXPECT_TRUE (same (spans.getAccumulatorRight(), frames.getAccumulatorRight()));
        EXPECT_TRUE (same (spans.getDcFilter().b0, frames.getDcFilter().b0));

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_TRUE (same (spans.getDcFilter().previousInput[channel], frames.getDcFilter().previousInput[channel])) << channel;
            EXPECT_TRUE (same (spans.getDcFilter().previousOutput[channel], frames.getDcFilter().previousOutput[channel])) << channel;
        }
    }
}

TEST (SignalChain, EverySwitchOffGivesTheClampedInputWithDenormalsFlushed)
{
    // Nothing but the input clamp touches the samples; denormals are flushed for the block, so a
    // denormal sample comes out as the zero of its sign, and a NaN comes out as it went in.
    const float denormal = std::numeric_limits<float>::denorm_min() * 5.0f;
    const float inputs[] = { denormal, -denormal, quietNaN, 25.0f, -25.0f, -35.0f, 0.5f, -0.0f };
    const float leftOut[] = { 0.0f, -0.0f, quietNaN, 20.0f, -25.0f, -30.0f, 0.5f, -0.0f };
    const float rightOut[] = { 0.0f, -0.0f, quietNaN, 20.0f, -20.0f, -20.0f, 0.5f, -0.0f };
    const int n = (int) std::size (inputs);

    for (const int channels : { 2, 1 })
    {
        TranzelAudioProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
        ASSERT_TRUE (processor.setBusesLayout (layout));

        // Odd lengths, so that the samples meet both the clamp's wide steps and its last single ones.
        for (const int length : { 7, 29 })
        {
            juce::AudioBuffer<float> buffer (channels, length);

            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (channel, i, inputs[i % n]);

            process (processor, buffer);

            for (int channel = 0; channel < channels; ++channel)
            {
                for (int i = 0; i < length; ++i)
                {
                    const float expected = (channel == 0 ? leftOut : rightOut)[i % n], actual = buffer.getSample (channel, i);
                    EXPECT_TRUE (std::isnan (expected) ? std::isnan (actual) : std::equal_to<float>() (actual, expected) && std::signbit (actual) == std::signbit (expected))
                        << channels << " channels, channel " << channel << ", frame " << i << ": " << actual;
                }
            }
        }
    }
}

TEST (SignalChain, MidSideStageWithoutScaling)
{
    struct MidSideCase
    {
        int combination;
        float left, right, expectedLeft, expectedRight;
    };

    const MidSideCase cases[] = {
        { 0, 0.3f, -0.7f, 0.3f, -0.7f },
        { 1, 1.0f, 0.0f, 1.0f, -1.0f },
        { 1, 0.5f, 0.5f, 1.0f, 0.0f },
        { 2, 1.0f, 0.0f, -1.0f, 1.0f },
        { 3, 1.0f, 0.0f, 1.0f, -1.0f }, // encoding wins when both are on
    };

    for (const auto& c : cases)
    {
        TranzelAudioProcessor processor;
        setSwitches (processor, c.combination);
        const auto [left, right] = processOneFrame (processor, c.left, c.right);
        EXPECT_EQ (left, c.expectedLeft) << c.combination;
        EXPECT_EQ (right, c.expectedRight) << c.combination;
    }

    // Encoding then decoding gives (-2L, 2R).
    TranzelAudioProcessor encoder, decoder;
    setSwitches (encoder, 1);
    setSwitches (decoder, 2);
    const auto [mid, side] = processOneFrame (encoder, 0.25f, -0.5f);
    const auto [left, right] = processOneFrame (decoder, mid, side);
    EXPECT_EQ (left, -0.5f);
    EXPECT_EQ (right, -1.0f);
}

TEST (SignalChain, MonoLayoutDoublesOrSilencesMidSide)
{
    for (const auto& [combination, expected] : { std::pair { 1, 0.5f }, std::pair { 2, 0.0f } })
    {
        TranzelAudioProcessor processor;
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (processor.setBusesLayout (mono));
        setSwitches (processor, combination);

        juce::AudioBuffer<float> buffer (1, 1);
        buffer.setSample (0, 0, 0.25f);
        process (processor, buffer);
        EXPECT_EQ (buffer.getSample (0, 0), expected) << combination;
    }
}

TEST (SignalChain, ToSampleDeltaDifferencesFromZero)
{
    TranzelAudioProcessor processor;
    setSwitches (processor, 4 | 8); // to-delta wins over from-delta

    const auto first = processOneFrame (processor, 1.0f, 1.0f);
    EXPECT_EQ (first.first, 3.1623001098632812f);
    EXPECT_EQ (first.second, 3.1623001098632812f);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (processOneFrame (processor, 1.0f, 1.0f), std::make_pair (0.0f, 0.0f));

    EXPECT_EQ (processor.getAccumulatorLeft(), 0.0);
    EXPECT_EQ (processor.getDcFilter().previousInput[0], 0.0);
}

TEST (SignalChain, CoefficientsMatchTheBilinearHighPass)
{
    struct CoefficientCase
    {
        double sampleRate;
        float normalisedCutOff;
        double b0, a1, tolerance;
    };

    const CoefficientCase cases[] = {
        { 48000.0, 0.5f, 0.999345929551, 0.998691859102, 5e-13 },
        // 1.0 maps to 100.000008 Hz in single precision, a few 1e-10 away from exactly 100 Hz.
        { 44100.0, 1.0f, 0.992926595867, 0.985853191734, 2e-9 },
    };

    for (const auto& c : cases)
    {
        TranzelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (c.sampleRate, 16);
        processor.dcRemover->setValueNotifyingHost (c.normalisedCutOff);
        processOneFrame (processor, 0.0f, 0.0f);

        const auto& filter = processor.getDcFilter();
        EXPECT_NEAR (filter.b0, c.b0, c.tolerance) << c.sampleRate;
        EXPECT_EQ (filter.b1, -filter.b0);
        EXPECT_NEAR (filter.a1, c.a1, c.tolerance) << c.sampleRate;
    }
}

TEST (SignalChain, ImplausibleRatesUseTheLastPlausibleOne)
{
    const auto b0At = [] (double rate)
    { return 2.0 * rate / (2.0 * rate + 10.0 * (double) 6.283186f); };

    TranzelAudioProcessor processor;

    processor.setRateAndBufferSizeDetails (0.0, 16);
    processOneFrame (processor, 0.0f, 0.0f);
    EXPECT_NEAR (processor.getDcFilter().b0, b0At (96000.0), 1e-12);

    processor.setRateAndBufferSizeDetails (44100.0, 16);
    processor.RequestPreCalculate();
    processOneFrame (processor, 0.0f, 0.0f);
    processor.setRateAndBufferSizeDetails (999.0, 16);
    processor.RequestPreCalculate();
    processOneFrame (processor, 0.0f, 0.0f);
    EXPECT_NEAR (processor.getDcFilter().b0, b0At (44100.0), 1e-12);
}

TEST (SignalChain, RampLeavesOneDecibelAndReachesTheLevelIn10Milliseconds)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    setSwitches (processor, 8);

    // A fresh instance holds its sums at 10^(1/20) and covers the 9 dB to +10 dB in 480 frames at 48 kHz.
    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    for (int i = 0; i < 480; ++i)
        buffer.setSample (0, i, 20.0f);
    buffer.setSample (0, 0, 0.0f);
    buffer.setSample (0, 1, 0.1f); // a sum far below every bound: the first frames show the start level
    process (processor, buffer);

    EXPECT_NEAR (processor.getLevelStep(), 9.0 / 480.0, 1e-15);
    EXPECT_NEAR (processor.getCurrentLevel(), 10.0, 1e-12);
    EXPECT_NEAR (processor.getAccumulatorLeft(), std::sqrt (10.0), 1e-9);

    // Frame 2 is the first with the sum at its bound: still close to the start level of +1 dB.
    TranzelAudioProcessor fresh;
    fresh.setRateAndBufferSizeDetails (48000.0, 512);
    setSwitches (fresh, 8);
    juce::AudioBuffer<float> three (2, 3);
    three.clear();
    three.setSample (0, 2, 20.0f);
    process (fresh, three);
    EXPECT_NEAR (fresh.getAccumulatorLeft(), std::pow (10.0, (1.0 + 3.0 * 9.0 / 480.0) / 20.0), 1e-12);
}

TEST (SignalChain, ClampLevelsHoldTheRunningSums)
{
    const std::pair<float, double> levels[] = { { 0.5f, 3.16227766 }, { 0.0f, 0.316227766 }, { 1.0f, 31.6227766 } };

    for (const auto& [normalised, bound] : levels)
    {
        TranzelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 4096);
        setSwitches (processor, 8);
        processor.softClampLevel->setValueNotifyingHost (normalised);
        processOneFrame (processor, 0.0f, 0.0f);

        // A first recalculation sees the distance to the target; keep requesting while the ramp moves.
        juce::AudioBuffer<float> buffer (2, 4096);
        for (int block = 0; block < 4; ++block)
        {
            processor.RequestPreCalculate();
            for (int i = 0; i < 4096; ++i)
            {
                buffer.setSample (0, i, 20.0f);
                buffer.setSample (1, i, -20.0f);
            }
            process (processor, buffer);
        }

        EXPECT_NEAR (processor.getAccumulatorLeft(), bound, 1e-7) << normalised;
        EXPECT_NEAR (processor.getAccumulatorRight(), -bound, 1e-7) << normalised;
    }
}

TEST (SignalChain, ConstantInputIsSummedAndItsDcRemoved)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 48000);
    setSwitches (processor, 8);

    juce::AudioBuffer<float> buffer (2, 48000);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.001f, 48000);

    process (processor, buffer);

    // Each sum grows by v * 0.31623 per frame until the clamp holds it.
    const double perFrame = (double) (0.001f * 0.31623f);
    EXPECT_NEAR (buffer.getSample (0, 0), perFrame * processor.getDcFilter().b0, 1e-9);
    EXPECT_NEAR (processor.getAccumulatorLeft(), std::sqrt (10.0), 1e-9);
    EXPECT_LT (std::abs (buffer.getSample (0, 47999)), 1e-3f);
    EXPECT_LT (std::abs (buffer.getSample (1, 47999)), std::abs (buffer.getSample (1, 2000)));
}

TEST (SignalChain, RunningSumsRecoverFromNaN)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    setSwitches (processor, 8);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, i == 10 ? quietNaN : 0.5f);
        buffer.setSample (1, i, i == 10 ? quietNaN : -0.5f);
    }

    process (processor, buffer);

    // The poisoned frame is not passed on, and the frames after it are finite again.
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;
        EXPECT_TRUE (std::isfinite (buffer.getSample (1, i))) << i;
    }

    EXPECT_TRUE (std::isfinite (processor.getAccumulatorLeft()));
    EXPECT_TRUE (std::isfinite (processor.getDcFilter().previousOutput[0]));
    EXPECT_TRUE (std::isfinite (processor.getDcFilter().previousInput[1]));
}

TEST (SignalChain, StateSurvivesSwitching)
{
    TranzelAudioProcessor processor;
    setSwitches (processor, 4);
    processOneFrame (processor, 0.5f, 0.25f);
    setSwitches (processor, 0);
    processOneFrame (processor, 0.9f, 0.9f);
    setSwitches (processor, 4);

    // The to-delta path remembers the last frame it saw, not the frames in between.
    const auto [left, right] = processOneFrame (processor, 1.0f, 1.0f);
    EXPECT_EQ (left, (1.0f - 0.5f) * 3.1623f);
    EXPECT_EQ (right, (1.0f - 0.25f) * 3.1623f);
}

TEST (SignalChain, KeptClampGainEqualsAFreshOneThroughLevelChanges)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 1024);
    setSwitches (processor, 8);

    ReferenceChain reference; // computes the power of ten afresh for every frame
    reference.fromDelta = true;
    reference.cutOff = processor.dcRemover->GetMappedValue();

    // The level at rest, moved by automation with and without a recalculation, reversed while ramping.
    struct LevelStep
    {
        float level;
        bool request;
        int frames;
    };

    const LevelStep steps[] = { { 0.5f, false, 700 }, { 0.5f, true, 700 }, { 0.2f, false, 300 }, { 0.2f, true, 200 }, { 0.9f, false, 100 }, { 0.9f, true, 600 }, { 0.0f, true, 64 }, { 0.7f, false, 1000 }, { 0.7f, true, 1000 } };

    for (size_t s = 0; s < std::size (steps); ++s)
    {
        processor.softClampLevel->setValueNotifyingHost (steps[s].level);
        reference.levelDb = processor.softClampLevel->GetMappedValue();

        if (steps[s].request)
            processor.RequestPreCalculate();

        auto buffer = randomStereo (steps[s].frames, 91u + (unsigned) s, 1.5f);
        const auto input = buffer;
        process (processor, buffer);

        reference.startBlock (s == 0 || steps[s].request);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto [left, right] = reference.frame (input.getSample (0, i), input.getSample (1, i));
            ASSERT_EQ (buffer.getSample (0, i), left) << "step " << s << " frame " << i;
            ASSERT_EQ (buffer.getSample (1, i), right) << "step " << s << " frame " << i;
        }
    }

    EXPECT_EQ (processor.getCurrentLevel(), reference.current);
}

// The cases below take their expected values from the formulas alone, in double precision, not from the
// reference chain above (which follows the code's own choices): the first-order high-pass
// H(s) = s / (s + 2 pi fc), the running sum of 0.31623 times each sample, the bound 10^(level / 20)
// on that sum, and a level that moves linearly to a new value in 10 ms.
namespace
{
/** From Sample Delta at 48 kHz, "DC Remover" at 10 Hz, the level at rest at `level` (normalised) with
    the sums and the filter's memory still at zero. */
void settleFromSampleDelta (TranzelAudioProcessor& processor, double sampleRate, float level)
{
    processor.setRateAndBufferSizeDetails (sampleRate, 4096);
    setSwitches (processor, 8);
    processor.softClampLevel->setValueNotifyingHost (level);
    processor.dcRemover->setValueNotifyingHost (0.5f);

    juce::AudioBuffer<float> silence (2, 2048);
    silence.clear();
    process (processor, silence);
}

constexpr double analyticTwoPi = 2.0 * 3.14159265358979323846;
} // namespace

TEST (SignalChain, AStepIntoTheSumDecaysAsTheHighPassPrescribes)
{
    // Input far beyond the bound holds each sum at +-g from the first frame: a step of height g into
    // the high-pass. The analogue step response g e^(-wc t), taken half a frame late as the bilinear
    // transform has it, agrees with the digital one to about 1e-6 over these frames.
    constexpr double rate = 48000.0, cutOff = 10.0;
    const double g = std::sqrt (10.0); // +10 dB
    TranzelAudioProcessor processor;
    settleFromSampleDelta (processor, rate, 0.5f);

    juce::AudioBuffer<float> buffer (2, 4800);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, 20.0f);
        buffer.setSample (1, i, -20.0f);
    }

    process (processor, buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double expected = g * std::exp (-analyticTwoPi * cutOff * (i + 0.5) / rate);
        ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-5 * expected + 1e-7) << "frame " << i;
        ASSERT_NEAR (buffer.getSample (1, i), -expected, 1e-5 * expected + 1e-7) << "frame " << i;
    }

    EXPECT_NEAR (processor.getAccumulatorLeft(), g, 1e-12);
}

TEST (SignalChain, ASineSummedIntoTheFilterComesOutAsTheFirstOrderResponseSays)
{
    // Each input sample is the next step of a sine divided by 0.31623, so the running sum is the sine
    // itself, below every bound. Once the start has died away, the output is that sine times
    // H(j 2 pi f) = j f / (fc + j f): gain f / sqrt (f^2 + fc^2), phase lead atan (fc / f). At the cut-off
    // (10 Hz) that is 1 / sqrt 2 and 45 degrees. The bilinear transform bends the frequency axis a little,
    // so the output lies about 1e-6 from the analogue response at 100 Hz and 5e-8 at 10 Hz.
    constexpr double rate = 48000.0, cutOff = 10.0, amplitude = 0.9;
    const double frequencies[] = { 10.0, 100.0 }; // left, right
    TranzelAudioProcessor processor;
    settleFromSampleDelta (processor, rate, 0.5f);

    const auto sine = [&] (int channel, double n)
    { return amplitude * std::sin (analyticTwoPi * frequencies[channel] * n / rate); };

    const int settle = (int) rate, measured = (int) rate;
    juce::AudioBuffer<float> buffer (2, settle + measured);

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            buffer.setSample (channel, n, (float) ((sine (channel, n) - sine (channel, n - 1)) / 0.31623));

    process (processor, buffer);

    for (int channel = 0; channel < 2; ++channel)
    {
        const double f = frequencies[channel];
        const double gain = f / std::sqrt (f * f + cutOff * cutOff), lead = std::atan (cutOff / f);
        double worst = 0.0;

        for (int n = settle; n < buffer.getNumSamples(); ++n)
        {
            const double expected = gain * amplitude * std::sin (analyticTwoPi * f * n / rate + lead);
            worst = std::max (worst, std::abs (buffer.getSample (channel, n) - expected));
        }

        EXPECT_LT (worst, 2e-5) << f << " Hz";
    }
}

TEST (SignalChain, TheBoundFollowsANewLevelLinearlyIn10Milliseconds)
{
    // Sums held at their bound by input far beyond it show the bound frame by frame: after a new level,
    // frame n of the ramp has the bound 10^(L(n) / 20), L(n) going linearly from the old level to the new
    // in 0.01 s of frames, then staying there.
    struct LevelChange
    {
        double rate;
        float from, to; // normalised: 0 is -10 dB, 0.5 is +10 dB, 1 is +30 dB
    };

    const LevelChange changes[] = { { 48000.0, 0.5f, 0.0f }, { 48000.0, 0.0f, 1.0f }, { 44100.0, 0.75f, 0.25f } };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (testing::Message() << change.rate << " Hz, " << change.from << " to " << change.to);
        TranzelAudioProcessor processor;
        settleFromSampleDelta (processor, change.rate, change.from);

        juce::AudioBuffer<float> frame (2, 1);
        const auto oneFrame = [&]
        {
            frame.setSample (0, 0, 20.0f);
            frame.setSample (1, 0, -20.0f);
            process (processor, frame);
        };

        for (int i = 0; i < 100; ++i)
            oneFrame();

        const double fromDb = -10.0 + 40.0 * change.from, toDb = -10.0 + 40.0 * change.to;
        ASSERT_NEAR (processor.getAccumulatorLeft(), std::pow (10.0, fromDb / 20.0), 1e-12);

        processor.softClampLevel->setValueNotifyingHost (change.to);
        const double rampFrames = 0.01 * change.rate;

        for (int n = 1; n <= (int) rampFrames + 50; ++n)
        {
            oneFrame();
            const double level = fromDb + (toDb - fromDb) * std::min (n / rampFrames, 1.0);
            const double bound = std::pow (10.0, level / 20.0);
            ASSERT_NEAR (processor.getAccumulatorLeft(), bound, 1e-9 * bound) << "frame " << n;
            ASSERT_NEAR (processor.getAccumulatorRight(), -bound, 1e-9 * bound) << "frame " << n;
        }
    }
}
