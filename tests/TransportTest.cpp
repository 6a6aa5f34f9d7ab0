// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/TransportJumpDetector.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Playback that starts, or a play head that jumps while playing, must not carry the delta paths' memory
// of what played before into the new position: every format clears it from the play head, as a reset does.
namespace
{
constexpr int blockSize = 512;

/** One block's report from the host: a position or none. */
struct Report
{
    bool hasPosition;
    bool playing;
    bool hasTime;
    juce::int64 time;
};

constexpr Report none { false, false, false, 0 };
constexpr Report stoppedAt (juce::int64 time)
{
    return { true, false, true, time };
}
constexpr Report playingAt (juce::int64 time)
{
    return { true, true, true, time };
}
constexpr Report playingWithoutTime { true, true, false, 0 };
constexpr Report stoppedWithoutTime { true, false, false, 0 };

juce::Optional<juce::AudioPlayHead::PositionInfo> positionOf (const Report& report)
{
    if (! report.hasPosition)
        return {};

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (report.playing);

    if (report.hasTime)
        info.setTimeInSamples (report.time);

    return info;
}

/** A host's play head that reports whatever the test scripts for the next block. */
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return positionOf (next); }

    Report next = none;
};

void processConstant (TranzelAudioProcessor& processor, float left, float right)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, blockSize);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

std::vector<float> processSine (TranzelAudioProcessor& processor, int block)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        const float phase = 0.05f * (float) (block * blockSize + i);
        buffer.setSample (0, i, 0.4f + 0.3f * std::sin (phase));
        buffer.setSample (1, i, -0.2f + 0.3f * std::cos (phase));
    }

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize };
}

std::unique_ptr<TranzelAudioProcessor> makeProcessor (bool fromDelta)
{
    auto processor = std::make_unique<TranzelAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    (fromDelta ? processor->fromSampleDelta : processor->toSampleDelta)->setValueNotifyingHost (1.0f);
    return processor;
}
} // namespace

TEST (Transport, DetectorTellsStartsAndJumpsOnly)
{
    struct Case
    {
        const char* name;
        std::vector<Report> blocks;
        std::vector<bool> restarts;
    };

    const Case cases[] = {
        { "playback starts after a stop", { stoppedAt (0), stoppedAt (0), playingAt (0), playingAt (512) }, { false, false, true, false } },
        { "the first report already playing", { playingAt (9600), playingAt (10112) }, { true, false } },
        { "playing on", { stoppedAt (0), playingAt (0), playingAt (512), playingAt (1024), playingAt (1536) }, { false, true, false, false, false } },
        { "a locate while playing", { playingAt (0), playingAt (512), playingAt (48000), playingAt (48512) }, { true, false, true, false } },
        { "a loop back to its start", { playingAt (47104), playingAt (47616), playingAt (0) }, { true, false, true } },
        { "a locate while stopped, then playback", { stoppedAt (0), stoppedAt (96000), stoppedAt (96000), playingAt (96000) }, { false, false, false, true } },
        { "stopped with live input running through", { stoppedAt (4800), stoppedAt (4800), stoppedAt (4800) }, { false, false, false } },
        { "reports only when the position changes", { stoppedAt (0), none, playingAt (0), none, none, playingAt (1536), none }, { false, false, true, false, false, false, false } },
        { "a jump between sparse reports", { playingAt (0), none, playingAt (2000) }, { true, false, true } },
        { "a stop between sparse reports", { playingAt (0), none, stoppedAt (1024), none, playingAt (1024) }, { true, false, false, false, true } },
        { "no position at all", { none, none, none }, { false, false, false } },
        { "a playing flag without a time", { stoppedWithoutTime, playingWithoutTime, playingWithoutTime, playingAt (0), playingAt (512) }, { false, true, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TransportJumpDetector detector;
        std::vector<bool> restarts;

        for (const auto& block : c.blocks)
            restarts.push_back (detector.StartsAfterJump (positionOf (block), blockSize));

        EXPECT_EQ (restarts, c.restarts);
    }
}

TEST (Transport, NoPlayHeadNeverRestarts)
{
    juce::TransportJumpDetector detector;

    for (int block = 0; block < 4; ++block)
        EXPECT_FALSE (detector.StartsAfterJump (nullptr, blockSize));
}

// The processor clears exactly what reset() clears, before the block's first frame, and nothing when the
// transport plays on or stays stopped. A twin without a play head shows what the output must be.
TEST (Transport, StartsAndJumpsClearTheDeltaMemoryAsAResetDoes)
{
    struct Case
    {
        const char* name;
        bool fromDelta;
        std::vector<Report> blocks;
        std::vector<bool> twinResets;
    };

    const Case cases[] = {
        { "From Sample Delta, playback starts", true, { stoppedAt (0), stoppedAt (0), playingAt (0), playingAt (512) }, { false, false, true, false } },
        { "From Sample Delta, a locate while playing", true, { stoppedAt (0), playingAt (0), playingAt (512), playingAt (24000), playingAt (24512) }, { false, true, false, true, false } },
        { "From Sample Delta, stopped with live input", true, { stoppedAt (0), stoppedAt (0), stoppedAt (0) }, { false, false, false } },
        { "To Sample Delta, playback starts", false, { stoppedAt (0), playingAt (0), playingAt (512) }, { false, true, false } },
        { "To Sample Delta, a locate while playing", false, { playingAt (0), playingAt (512), playingAt (0) }, { true, false, true } },
        { "no position", true, { none, none, none }, { false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makeProcessor (c.fromDelta);
        auto twin = makeProcessor (c.fromDelta);
        ScriptedPlayHead playHead;
        processor->setPlayHead (&playHead);

        for (size_t block = 0; block < c.blocks.size(); ++block)
        {
            SCOPED_TRACE ("block " + std::to_string (block));
            playHead.next = c.blocks[block];

            if (c.twinResets[block])
                twin->reset();

            const auto output = processSine (*processor, (int) block);
            EXPECT_EQ (output, processSine (*twin, (int) block));
        }

        processor->setPlayHead (nullptr);
    }
}

TEST (Transport, AStartKeepsTheLevelRampWhereItIs)
{
    auto processor = makeProcessor (true);
    ScriptedPlayHead playHead;
    processor->setPlayHead (&playHead);

    playHead.next = stoppedAt (0);
    processConstant (*processor, 0.5f, -0.5f);
    processor->softClampLevel->setValueNotifyingHost (1.0f);
    // 240 frames into a 480-frame ramp towards +30 dB: half way.
    juce::AudioBuffer<float> half (2, 240);
    half.clear();
    juce::MidiBuffer midi;
    processor->processBlock (half, midi);
    const double level = processor->getCurrentLevel();
    ASSERT_GT (level, 10.0);
    ASSERT_LT (level, 30.0);

    playHead.next = playingAt (0);
    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    processor->processBlock (one, midi);

    EXPECT_EQ (processor->getAccumulatorLeft(), 0.0);
    EXPECT_GT (processor->getCurrentLevel(), level);
    EXPECT_LT (processor->getCurrentLevel(), 30.0);
    processor->setPlayHead (nullptr);
}
