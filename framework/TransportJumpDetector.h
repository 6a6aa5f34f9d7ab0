// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{

/** Follows the host's play head from block to block and tells when playback starts, is located or wraps
    at a loop's end, so that a processor can clear the signal memory left from where it was.

    The rule, block by block:
    - A block whose position is not given, or given without a time, tells nothing about continuity: it
      clears nothing and the transport carries on (some formats report only when something changes).
    - Stopped clears nothing, however the position moves; live input may run through a stopped transport.
    - Playing after a stop, or in the first block reported, is a start: it clears.
    - Playing on, the block continues when its time lies within reach of the last reported one: the blocks
      that reported no time moved on at the speed seen before (1 until seen), the block just before this
      one at any speed up to maxSpeed in the direction of play, or in either direction while that is not
      known (after a start or a locate, or while the position stands still); slackFrames either way. So
      a pre-roll reported as time 0, a position standing still, any steady speed from 1/4 to 4 forward or
      in reverse, and speed changes all continue; a move back while playing forward (or on while playing
      in reverse) is a locate, and a move in the direction of play within that reach is missed.
    - Playing on with a loop and its points, PPQ and tempo given, a block that moved back from within reach
      of the loop's end to within reach of its start has wrapped: it clears, also where the direction of
      play is not yet known.
    - Anything else while playing is a locate: it clears.
    The time is the play head's time in samples, else its time in seconds at the given sample rate. */
class TransportJumpDetector final
{
public:
    /** Takes the position of the block about to be processed, numSamples long, at sampleRate. Returns true
        when playback starts with this block or the play head was located or wrapped since the last one. */
    bool StartsAfterJump (const Optional<AudioPlayHead::PositionInfo>& position, int numSamples, double sampleRate) noexcept;

    /** Takes the play head itself, which may be null (a host without one). */
    bool StartsAfterJump (AudioPlayHead* playHead, int numSamples, double sampleRate);

    static constexpr double maxSpeed = 4.0;
    static constexpr double slackFrames = 32.0;

private:
    bool ContinuesFromLastReport (int64 time) const noexcept;
    bool WrapsLoop (const AudioPlayHead::PositionInfo& position, double sampleRate) const noexcept;

    bool wasPlaying = false;
    // The time and PPQ at the start of the last block that gave a time.
    Optional<int64> lastTime;
    Optional<double> lastPpq;
    // Frames processed since that block started, its own included; and the length of the latest block.
    int64 framesSinceLastTime = 0;
    int lastBlockLength = 0;
    // Frames moved per frame processed between the last two reports while playing on (1 until seen),
    // and the direction of play: 1 forward, -1 in reverse, 0 not known.
    double speed = 1.0;
    int direction = 0;
};

} // namespace juce
