// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TransportJumpDetector.h"

namespace juce
{

bool TransportJumpDetector::StartsAfterJump (const Optional<AudioPlayHead::PositionInfo>& position, int numSamples) noexcept
{
    if (! position.hasValue())
    {
        if (wasPlaying && expectedStart.hasValue())
            expectedStart = *expectedStart + numSamples;

        return false;
    }

    const bool playing = position->getIsPlaying();
    const auto start = position->getTimeInSamples();

    const bool started = playing && ! wasPlaying;
    const bool jumped = playing && wasPlaying && start.hasValue() && expectedStart.hasValue() && *start != *expectedStart;

    wasPlaying = playing;
    expectedStart = start.hasValue() ? Optional<int64> (*start + numSamples) : Optional<int64>();

    return started || jumped;
}

bool TransportJumpDetector::StartsAfterJump (AudioPlayHead* playHead, int numSamples)
{
    return StartsAfterJump (playHead != nullptr ? playHead->getPosition() : Optional<AudioPlayHead::PositionInfo>(),
                            numSamples);
}

} // namespace juce
