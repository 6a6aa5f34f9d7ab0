// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

// A switch that changes, or a host that bypasses the effect, during playback must not click: the output
// fades over 10 ms, and once the fade is over it is what the new setting gives.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr int msFrames = 48;
// The first change falls on a block's start, where the 1 kHz right channel of the sine signal peaks.
constexpr int changeFrame = 100 * msFrames;
constexpr int totalFrames = changeFrame + 200 * msFrames;

struct Stereo
{
    std::vector<float> left, right;
};

/** 1 kHz at -6 dBFS on the left and the same sine 90 degrees ahead on the right. */
Stereo quadratureSine()
{
    Stereo s { std::vector<float> (totalFrames), std::vector<float> (totalFrames) };
    const double amplitude = std::pow (10.0, -6.0 / 20.0);

    for (int i = 0; i < totalFrames; ++i)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * 1000.0 * i / sampleRate;
        s.left[(size_t) i] = (float) (amplitude * std::sin (phase));
        s.right[(size_t) i] = (float) (amplitude * std::cos (phase));
    }

    return s;
}

/** Two unrelated tones, 0.3 at 440 Hz on the left and 0.2 at 660 Hz on the right, both at their peaks
    where the first change falls. */
Stereo twoTones()
{
    Stereo s { std::vector<float> (totalFrames), std::vector<float> (totalFrames) };

    for (int i = 0; i < totalFrames; ++i)
    {
        const double t = i / sampleRate;
        s.left[(size_t) i] = (float) (0.3 * std::cos (2.0 * juce::MathConstants<double>::pi * 440.0 * t));
        s.right[(size_t) i] = (float) (0.2 * std::cos (2.0 * juce::MathConstants<double>::pi * 660.0 * t));
    }

    return s;
}

enum Switch
{
    toMs = 1,
    fromMs = 2,
    toDelta = 4,
    fromDelta = 8
};

/** From `frame` on: the four switches as a bit set, and whether the host bypasses the effect. */
struct Setting
{
    int frame;
    int switches;
    bool bypassed;
};

struct Case
{
    const char* name;
    std::vector<Setting> settings; // the first from frame 0, the others at changes, each at a block's start
    // When the output is the new setting's alone, counted from the last change.
    int settledAfterMs = 10;
};

/** Renders the signal in blocks of 64 with the settings written between blocks, through a processor
    prepared as a host prepares it, or (for a reference) one never prepared, which switches at once. */
Stereo render (const Stereo& input, const std::vector<Setting>& settings, bool prepared = true)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);

    if (prepared)
        processor.prepareToPlay (sampleRate, blockSize);

    Stereo output = input;
    juce::MidiBuffer midi;
    size_t next = 0;
    bool bypassed = false;

    for (int start = 0; start < totalFrames; start += blockSize)
    {
        for (; next < settings.size() && settings[next].frame <= start; ++next)
        {
            const int on = settings[next].switches;
            processor.toMidSide->setValueNotifyingHost ((on & toMs) != 0 ? 1.0f : 0.0f);
            processor.fromMidSide->setValueNotifyingHost ((on & fromMs) != 0 ? 1.0f : 0.0f);
            processor.toSampleDelta->setValueNotifyingHost ((on & toDelta) != 0 ? 1.0f : 0.0f);
            processor.fromSampleDelta->setValueNotifyingHost ((on & fromDelta) != 0 ? 1.0f : 0.0f);
            bypassed = settings[next].bypassed;
        }

        float* channels[] = { output.left.data() + start, output.right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, blockSize);

        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
    }

    return output;
}

/** The largest step from one frame to the next among the frames [from, to). */
float largestStep (const std::vector<float>& x, int from, int to)
{
    float largest = 0.0f;

    for (int i = std::max (1, from); i < to; ++i)
        largest = std::max (largest, std::abs (x[(size_t) i] - x[(size_t) i - 1]));

    return largest;
}

/** A mode without memory, or the host's bypass: its output does not depend on what came before. */
bool settlesExactly (const Setting& setting)
{
    return setting.bypassed || (setting.switches & (toDelta | fromDelta)) == 0;
}

const Case cases[] = {
    { "To Mid-Side on", { { 0, 0, false }, { changeFrame, toMs, false } } },
    { "To Mid-Side off", { { 0, toMs, false }, { changeFrame, 0, false } } },
    { "From Mid-Side on", { { 0, 0, false }, { changeFrame, fromMs, false } } },
    { "From Mid-Side off", { { 0, fromMs, false }, { changeFrame, 0, false } } },
    { "To Sample Delta on", { { 0, 0, false }, { changeFrame, toDelta, false } } },
    { "To Sample Delta off", { { 0, toDelta, false }, { changeFrame, 0, false } } },
    { "From Sample Delta on", { { 0, 0, false }, { changeFrame, fromDelta, false } } },
    { "From Sample Delta off", { { 0, fromDelta, false }, { changeFrame, 0, false } } },
    { "To Mid-Side and To Sample Delta on in one block", { { 0, 0, false }, { changeFrame, toMs | toDelta, false } } },
    { "From Mid-Side for To Mid-Side 5 ms into its fade", { { 0, 0, false }, { changeFrame, toMs, false }, { changeFrame + 4 * blockSize, fromMs, false } } },
    { "To Mid-Side off and on again during its fade", { { 0, toMs, false }, { changeFrame, 0, false }, { changeFrame + 2 * blockSize, toMs, false } } },
    { "Three changes in 4 ms", { { 0, 0, false }, { changeFrame, toMs, false }, { changeFrame + blockSize, fromMs | toDelta, false }, { changeFrame + 3 * blockSize, fromDelta, false } } },
    // Three fades at once are the most: the fourth change waits for the first fade to end.
    { "Four changes in 4 ms", { { 0, 0, false }, { changeFrame, toMs, false }, { changeFrame + blockSize, fromMs, false }, { changeFrame + 2 * blockSize, toMs, false }, { changeFrame + 3 * blockSize, fromMs, false } }, 20 },
    { "Bypass on", { { 0, toMs, false }, { changeFrame, toMs, true } } },
    { "Bypass off", { { 0, toMs, true }, { changeFrame, toMs, false } } },
    { "Bypass on and off again during its fade", { { 0, fromMs, false }, { changeFrame, fromMs, true }, { changeFrame + 3 * blockSize, fromMs, false } } },
    { "Bypass off after 50 ms, summing", { { 0, fromDelta, false }, { changeFrame, fromDelta, true }, { changeFrame + 38 * blockSize, fromDelta, false } } },
};
} // namespace

TEST (Crossfade, ChangesStepNoMoreThanTheSignalAroundThem)
{
    // Within 30 ms of the first change the output steps no more than 1.1 times the largest step in the
    // 50 ms before the first change or the 50 ms from 30 ms after the last one.
    const struct
    {
        const char* name;
        Stereo signal;
    } signals[] = { { "1 kHz in quadrature", quadratureSine() }, { "440 Hz and 660 Hz", twoTones() } };

    for (const auto& signal : signals)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (signal.name) + ", " + c.name);
            const auto output = render (signal.signal, c.settings);
            const int lastChange = c.settings.back().frame;

            for (const auto* channel : { &output.left, &output.right })
            {
                const float around = largestStep (*channel, changeFrame, lastChange + 30 * msFrames);
                const float before = largestStep (*channel, changeFrame - 50 * msFrames, changeFrame);
                const float after = largestStep (*channel, lastChange + 30 * msFrames, lastChange + 80 * msFrames);
                std::printf ("[ steps    ] %-18s %-50s %-5s around %.4f, before %.4f, after %.4f\n", signal.name, c.name,
                             channel == &output.left ? "left" : "right", around, before, after);
                EXPECT_LE (around, 1.1f * std::max (before, after)) << (channel == &output.left ? "left" : "right");
            }
        }
    }
}

TEST (Crossfade, AfterTheFadeAModeWithoutMemoryGivesWhatItGivesFromTheStart)
{
    // 10 ms after the last change the output is, bit for bit, that of the final setting held throughout.
    const auto input = quadratureSine();

    for (const auto& c : cases)
    {
        const auto& last = c.settings.back();

        if (! settlesExactly (last))
            continue;

        SCOPED_TRACE (c.name);
        const auto output = render (input, c.settings);
        const auto steady = render (input, { { 0, last.switches, last.bypassed } });
        const int settled = last.frame + c.settledAfterMs * msFrames;

        EXPECT_TRUE (std::equal (output.left.begin() + settled, output.left.end(), steady.left.begin() + settled));
        EXPECT_TRUE (std::equal (output.right.begin() + settled, output.right.end(), steady.right.begin() + settled));
    }
}

TEST (Crossfade, AfterTheFadeTheOutputIsThatOfAnInstantChange)
{
    // The chain with the new setting runs as if there were no fade, and the effect runs on while the host
    // bypasses it: 10 ms after the last change the output is, bit for bit, what a processor that switches
    // at once gives, or the input itself while bypassed.
    const auto input = twoTones();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Setting> effectOnly = c.settings;

        for (auto& setting : effectOnly)
            setting.bypassed = false;

        const auto output = render (input, c.settings);
        const auto expected = c.settings.back().bypassed ? input : render (input, effectOnly, false);
        const int settled = c.settings.back().frame + c.settledAfterMs * msFrames;

        EXPECT_TRUE (std::equal (output.left.begin() + settled, output.left.end(), expected.left.begin() + settled));
        EXPECT_TRUE (std::equal (output.right.begin() + settled, output.right.end(), expected.right.begin() + settled));
    }
}

TEST (Crossfade, AProcessorNeverPreparedSwitchesAtOnce)
{
    // Driven directly, without a host's preparation, the chain switches at the next frame.
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, 1);
    juce::MidiBuffer midi;

    buffer.setSample (0, 0, 0.25f);
    buffer.setSample (1, 0, 0.5f);
    processor.processBlock (buffer, midi);
    processor.toMidSide->setValueNotifyingHost (1.0f);
    buffer.setSample (0, 0, 0.25f);
    buffer.setSample (1, 0, 0.5f);
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 0), 0.75f);
    EXPECT_EQ (buffer.getSample (1, 0), 0.25f);
}
