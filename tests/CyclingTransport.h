// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host's transport for tests that process many blocks: in a fixed cycle of twelve blocks it stops,
    starts, plays on, reports nothing for a block, locates, plays a loop and wraps at its end. */
class CyclingTransport final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        const int step = block % cycle;

        if (step == 4)
            return {};

        PositionInfo info;
        info.setIsPlaying (step != 0);
        info.setTimeInSamples (time);
        info.setBpm (120.0);
        info.setPpqPosition ((double) time * 2.0 / 48000.0);

        if (step >= 7)
        {
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints { (double) loopStart * 2.0 / 48000.0, (double) (loopStart + 2 * blockLength) * 2.0 / 48000.0 });
        }

        return info;
    }

    /** Moves on to the next block of numSamples frames. */
    void Advance (int numSamples) noexcept
    {
        blockLength = numSamples;
        const int step = ++block % cycle;

        if (step == 6)
            time += 96000;
        else if (step == 9 || step == 11)
            time = loopStart;
        else if (step != 1)
            time += numSamples;

        if (step == 7)
            loopStart = time;
    }

private:
    static constexpr int cycle = 12;
    int block = 0;
    int blockLength = 0;
    juce::int64 time = 0;
    juce::int64 loopStart = 0;
};
