// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/TransportJumpDetector.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Playback that starts, or a play head that is located or wraps at a loop's end while playing, must not
// carry the delta paths' memory of what played before into the new position: every format clears it from
// the play head, as a reset does. Play at another speed, or a position that stands still, keeps it.
namespace
{
// Frames in every processed buffer and in each block of the playing() script, and the block length
// the detector is told unless a case gives its own.
constexpr int blockSize = 512;

/** One block's report from the host: a position or none; with a time in samples, in seconds or none. */
struct Report
{
    // When false, positionOf returns an empty optional, as a host that reports no position for the
    // block.
    bool hasPosition = false;
    bool playing = false;
    // Without a time, positionOf sets neither a time nor the tempo and PPQ position, so only the
    // playing flag reaches the detector.
    bool hasTime = false;
    juce::int64 time = 0;
    // Makes positionOf report the time in seconds (time / sampleRate) instead of samples; the
    // field itself always holds frames.
    bool timeInSeconds = false;
    // A loop over [loopStart, loopEnd) in quarter notes, with the PPQ position at 120 bpm.
    bool looping = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};

constexpr double sampleRate = 48000.0;
// At 120 bpm two quarter notes pass each second, so one frame is 2 / 48000 quarters: frame 48000
// lies at PPQ 2.0 and frame 1024 at about 0.0427.
constexpr double quartersPerFrame = 2.0 / sampleRate;

// Every flag is false, so positionOf gives no position at all.
constexpr Report none {};
constexpr Report stoppedAt (juce::int64 time)
{
    // The braces fill hasPosition, playing, hasTime and time in that order; timeInSeconds and
    // looping stay false.
    return { true, false, true, time };
}
constexpr Report playingAt (juce::int64 time)
{
    return { true, true, true, time };
}
// A position with a playing flag but no time, so the detector has no number to compare.
constexpr Report playingWithoutTime { true, true, false, 0 };
constexpr Report stoppedWithoutTime { true, false, false, 0 };

// The same frame count as playingAt, reported in seconds: 96000 becomes 2.0 s, so the detector
// must turn seconds back into frames at sampleRate.
Report playingAtSeconds (juce::int64 time)
{
    auto report = playingAt (time);
    report.timeInSeconds = true;
    return report;
}

// Loop points are given in frames like the time and turned into quarter notes, the unit the play
// head reports them in: an end at 1024 frames becomes about 0.0427.
Report loopingAt (juce::int64 time, juce::int64 loopStart, juce::int64 loopEnd)
{
    auto report = playingAt (time);
    report.looping = true;
    report.loopStart = (double) loopStart * quartersPerFrame;
    report.loopEnd = (double) loopEnd * quartersPerFrame;
    return report;
}

/** Blocks of a transport that plays on at a steady speed (frames moved per frame processed). */
std::vector<Report> playing (juce::int64 from, double speed, int blocks)
{
    std::vector<Report> reports;

    // Block b is reported at from + round (speed × b × 512): at speed -1 block 1 sits at from -
    // 512, and at 0.25 block 3 sits at from + 384, so each block moves by the same amount.
    for (int block = 0; block < blocks; ++block)
        reports.push_back (playingAt (from + (juce::int64) std::llround (speed * block * blockSize)));

    return reports;
}

// Joins scripts so that cases read as sums; first is taken by value and appended to in place.
std::vector<Report> operator+ (std::vector<Report> first, const std::vector<Report>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

std::vector<Report> operator+ (std::vector<Report> first, const Report& second)
{
    return std::move (first) + std::vector<Report> { second };
}

std::vector<Report> operator+ (const Report& first, const std::vector<Report>& second)
{
    return std::vector<Report> { first } + second;
}

// Repeats one report, as in times (3, none) for three blocks without a position.
std::vector<Report> times (int count, const Report& report)
{
    return std::vector<Report> ((size_t) count, report);
}

// Turns a scripted report into what a host's play head returns for one block.
juce::Optional<juce::AudioPlayHead::PositionInfo> positionOf (const Report& report)
{
    if (! report.hasPosition)
        return {};

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (report.playing);

    // A time goes out either in seconds or in samples, never both; without hasTime neither is set.
    if (report.hasTime && report.timeInSeconds)
        info.setTimeInSeconds ((double) report.time / sampleRate);
    else if (report.hasTime)
        info.setTimeInSamples (report.time);

    if (report.hasTime)
    {
        info.setBpm (120.0);
        // The PPQ position follows the frame count at 120 bpm, so time 96000 gives PPQ 4.0.
        info.setPpqPosition ((double) report.time * quartersPerFrame);
    }

    // Only looping reports carry the looping flag and loop points.
    if (report.looping)
    {
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { report.loopStart, report.loopEnd });
    }

    return info;
}

/** A host's play head that reports whatever the test scripts for the next block. */
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    // Built afresh from next at each call, so setting next before processBlock scripts exactly
    // what that block sees.
    juce::Optional<PositionInfo> getPosition() const override { return positionOf (next); }

    Report next = none;
};

// Processes one full block of constant input on each channel; the output is thrown away and only
// the processor's state changes.
void processConstant (TranzelAudioProcessor& processor, float left, float right)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, blockSize);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// The phase runs on from block × 512 + i, so the same block index gives the processor and its twin
// identical, continuous input; the left channel swings from 0.1 to 0.7, the right from -0.5 to
// 0.1.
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
    // Only the left channel is returned for comparison.
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize };
}

// Each processor gets the test's rate and block size and one of its two delta parameters at the
// top of its range; prepareToPlay is not called here.
std::unique_ptr<TranzelAudioProcessor> makeProcessor (bool fromDelta)
{
    auto processor = std::make_unique<TranzelAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    (fromDelta ? processor->fromSampleDelta : processor->toSampleDelta)->setValueNotifyingHost (1.0f);
    return processor;
}
} // namespace

// A start, a locate and a loop's wrap clear; play at any speed up to four times, forward or back, a pre-roll
// reported as time 0, a position standing still, a stopped transport and an absent position do not.
TEST (Transport, DetectorTellsStartsLocatesAndWrapsOnly)
{
    // clearing lists the block indices at which the detector must report a start or jump;
    // blockLength is what it is told each block, 512 unless a case says otherwise.
    struct Case
    {
        const char* name;
        std::vector<Report> blocks;
        std::vector<size_t> clearing;
        int blockLength = blockSize;
    };

    // The expected indices fix the limits: in the edge case the block after 1024 sits at 3104, 4 ×
    // 512 + 32 = 2080 frames on, and does not clear; one frame further, at 3105, it clears at
    // index 3.
    const Case cases[] = {
        { "playback starts after a stop", times (2, stoppedAt (0)) + playing (0, 1.0, 3), { 2 } },
        { "the first report already playing", playing (9600, 1.0, 2), { 0 } },
        { "a locate forward while playing", playing (0, 1.0, 3) + playing (96000, 1.0, 2), { 0, 3 } },
        { "a locate backward while playing", playing (96000, 1.0, 3) + playing (24000, 1.0, 2), { 0, 3 } },
        // Reach from the block at 1024: four blocks either way and the slack.
        { "a move to the edge of reach", playing (0, 1.0, 3) + playing (1024 + 4 * blockSize + 32, 1.0, 2), { 0 } },
        { "a locate just beyond reach", playing (0, 1.0, 3) + playing (1024 + 4 * blockSize + 33, 1.0, 2), { 0, 3 } },
        { "a loop of a second wraps", { loopingAt (47104, 0, 48128), loopingAt (47616, 0, 48128), loopingAt (0, 0, 48128) }, { 0, 2 } },
        { "a loop of two blocks wraps, told by its loop points", { loopingAt (0, 0, 1024), loopingAt (512, 0, 1024), loopingAt (0, 0, 1024), loopingAt (512, 0, 1024), loopingAt (0, 0, 1024) }, { 0, 2, 4 } },
        { "a move back by a block while playing forward", { playingAt (0), playingAt (512), playingAt (0), playingAt (512) }, { 0, 2 } },
        { "a move on by a block while playing in reverse", { playingAt (4096), playingAt (3584), playingAt (4096), playingAt (3584) }, { 0, 2 } },
        { "a wrap before the direction of play is known, told by the loop points", { loopingAt (768, 0, 1024), loopingAt (256, 0, 1024) }, { 0, 1 } },
        { "the same move back without loop points", { playingAt (768), playingAt (256) }, { 0 } },
        // Blocks of 8192 frames, as a host renders: the play head went back by about two blocks.
        { "a locate back within four long blocks", { playingAt (32768), playingAt (40960), playingAt (24000) }, { 0, 2 }, 8192 },
        { "reverse play inside a loop", { loopingAt (24000, 0, 48000), loopingAt (23488, 0, 48000), loopingAt (22976, 0, 48000) }, { 0 } },
        { "a pre-roll reported as 0, then on from a small positive time", stoppedAt (0) + times (6, playingAt (0)) + playing (300, 1.0, 3), { 1 } },
        { "a quarter speed", stoppedAt (48000) + playing (48000, 0.25, 8), { 1 } },
        { "one and a half times speed", stoppedAt (48000) + playing (48000, 1.5, 8), { 1 } },
        { "four times speed", stoppedAt (48000) + playing (48000, 4.0, 8), { 1 } },
        { "reverse", stoppedAt (48000) + playing (48000, -1.0, 8), { 1 } },
        { "reverse at four times speed", stoppedAt (48000) + playing (48000, -4.0, 8), { 1 } },
        { "a speed that changes while playing", playing (0, 1.0, 3) + playing (1536, 4.0, 3) + playing (7680, 0.25, 3), { 0 } },
        { "a playing position that stands still", stoppedAt (4800) + times (5, playingAt (4800)) + playing (4800, 1.0, 2), { 1 } },
        { "stopped with live input running through", times (3, stoppedAt (4800)), {} },
        { "a locate while stopped, then playback", { stoppedAt (0), stoppedAt (96000), stoppedAt (96000), playingAt (96000) }, { 3 } },
        { "no position at all", times (3, none), {} },
        { "a time in seconds only", { playingAtSeconds (0), playingAtSeconds (512), playingAtSeconds (96000), playingAtSeconds (96512) }, { 0, 2 } },
        { "reports only when the position changes", { stoppedAt (0), none, playingAt (0), none, none, playingAt (1536), none }, { 2 } },
        { "a locate between sparse reports", playingAt (0) + times (100, none) + playingAt (48000), { 0, 101 } },
        { "sparse reports at half speed", playing (0, 0.5, 2) + times (50, none) + playingAt (13312), { 0 } },
        { "a stop between sparse reports", { playingAt (0), none, stoppedAt (1024), none, playingAt (1024) }, { 0, 4 } },
        { "a playing flag without a time", { stoppedWithoutTime, playingWithoutTime, playingWithoutTime, playingAt (0), playingAt (512) }, { 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh detector for each case, so no case inherits another's last position.
        juce::TransportJumpDetector detector;
        std::vector<size_t> clearing;

        for (size_t block = 0; block < c.blocks.size(); ++block)
            if (detector.StartsAfterJump (positionOf (c.blocks[block]), c.blockLength, sampleRate))
                clearing.push_back (block);

        // Comparing the whole list checks both that the listed blocks clear and that no other
        // block does.
        EXPECT_EQ (clearing, c.clearing);
    }
}

TEST (Transport, NoPlayHeadNeverRestarts)
{
    juce::TransportJumpDetector detector;

    // With nullptr given instead of a position, none of the four blocks is reported as a start.
    for (int block = 0; block < 4; ++block)
        EXPECT_FALSE (detector.StartsAfterJump (nullptr, blockSize, sampleRate));
}

// The processor clears exactly what reset() clears, before the block's first frame, and nothing when the
// transport plays on at any speed or stays stopped. A twin without a play head shows what the output must be.
TEST (Transport, StartsAndJumpsClearTheDeltaMemoryAsAResetDoes)
{
    // twinResets has one entry per block; where it is true, the twin is reset just before that
    // block is processed.
    struct Case
    {
        const char* name;
        bool fromDelta;
        std::vector<Report> blocks;
        std::vector<bool> twinResets;
    };

    // Rows match the detector cases: in "playback starts" the twin resets at block 2, the first
    // playing report after two stopped ones, which is where the detector clears.
    const Case cases[] = {
        { "From Sample Delta, playback starts", true, { stoppedAt (0), stoppedAt (0), playingAt (0), playingAt (512) }, { false, false, true, false } },
        { "From Sample Delta, a locate while playing", true, { stoppedAt (0), playingAt (0), playingAt (512), playingAt (24000), playingAt (24512) }, { false, true, false, true, false } },
        { "From Sample Delta, stopped with live input", true, { stoppedAt (0), stoppedAt (0), stoppedAt (0) }, { false, false, false } },
        { "To Sample Delta, playback starts", false, { stoppedAt (0), playingAt (0), playingAt (512) }, { false, true, false } },
        { "To Sample Delta, a locate while playing", false, { playingAt (48000), playingAt (48512), playingAt (0) }, { true, false, true } },
        { "From Sample Delta, a pre-roll reported as 0", true, { stoppedAt (0), playingAt (0), playingAt (0), playingAt (200), playingAt (712) }, { false, true, false, false, false } },
        { "From Sample Delta, one and a half times speed", true, { playingAt (0), playingAt (768), playingAt (1536) }, { true, false, false } },
        { "From Sample Delta, a short loop wraps", true, { loopingAt (0, 0, 1024), loopingAt (512, 0, 1024), loopingAt (0, 0, 1024) }, { true, false, true } },
        { "no position", true, { none, none, none }, { false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makeProcessor (c.fromDelta);
        // The twin gets no play head, so its state changes only when the test calls reset().
        auto twin = makeProcessor (c.fromDelta);
        // Declared after both processors, so it is destroyed first; the setPlayHead (nullptr) at
        // the end of the loop detaches it before that happens.
        ScriptedPlayHead playHead;
        processor->setPlayHead (&playHead);

        for (size_t block = 0; block < c.blocks.size(); ++block)
        {
            SCOPED_TRACE ("block " + std::to_string (block));
            // Must be set before processSine, because processBlock reads the play head during the
            // block.
            playHead.next = c.blocks[block];

            if (c.twinResets[block])
                twin->reset();

            // Both get the same input for this block; exact equality of every left sample shows
            // the processor cleared what reset() clears, before the first frame, and nothing more.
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

    // A stopped report comes first, so the later playing report counts as a start.
    playHead.next = stoppedAt (0);
    processConstant (*processor, 0.5f, -0.5f);
    // The level parameter goes to the top of its range, which starts the ramp described below.
    processor->softClampLevel->setValueNotifyingHost (1.0f);
    // 240 frames into a 480-frame ramp towards +30 dB: half way.
    juce::AudioBuffer<float> half (2, 240);
    half.clear();
    juce::MidiBuffer midi;
    // The input is silent, so only the ramp moves during these 240 frames.
    processor->processBlock (half, midi);
    const double level = processor->getCurrentLevel();
    // A level between 10 and 30 dB means the ramp is under way but not finished.
    ASSERT_GT (level, 10.0);
    ASSERT_LT (level, 30.0);

    // Playing after stopped: the detector clears on this block.
    playHead.next = playingAt (0);
    // A single frame, so the ramp can move by only one step.
    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    processor->processBlock (one, midi);

    // A zero accumulator shows that the start cleared the delta memory.
    EXPECT_EQ (processor->getAccumulatorLeft(), 0.0);
    // The level rose past its earlier value yet stays under 30 dB, so the ramp went on from where
    // it was instead of restarting or jumping to its target.
    EXPECT_GT (processor->getCurrentLevel(), level);
    EXPECT_LT (processor->getCurrentLevel(), 30.0);
    processor->setPlayHead (nullptr);
}
