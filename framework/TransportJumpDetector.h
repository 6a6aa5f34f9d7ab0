// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{

/** Follows the host's play head from block to block and tells when playback starts or the play head
    jumps while playing, so that a processor can clear the signal memory left from where it was. */
class TransportJumpDetector final
{
public:
    /** Takes the position of the block about to be processed, numSamples long. Returns true when playback
        starts with this block (stopped before or never reported, playing now) or the play head jumped while
        playing (the block does not start where the previous one ended). A block without a position returns
        false and counts as continuing where the last one left off: some formats report the position only
        when it changes. */
    bool StartsAfterJump (const Optional<AudioPlayHead::PositionInfo>& position, int numSamples) noexcept;

    /** Takes the play head itself, which may be null (a host without one). */
    bool StartsAfterJump (AudioPlayHead* playHead, int numSamples);

private:
    bool wasPlaying = false;
    // Where the next block starts if the transport plays on; absent when the host gave no time.
    Optional<int64> expectedStart;
};

} // namespace juce
