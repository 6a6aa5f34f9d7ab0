// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TransportJumpDetector.h"

#include <cmath>

namespace juce
{

namespace
{
    // When the play head gives a time in samples, that time is used; seconds are converted only
    // when samples are absent.
    Optional<int64> timeOf (const AudioPlayHead::PositionInfo& position, double sampleRate) noexcept
    {
        if (const auto samples = position.getTimeInSamples())
            return samples;

        const auto seconds = position.getTimeInSeconds();

        // The guards require a positive rate and a finite product below 1e18, which llround can
        // convert and an int64 can hold.
        if (seconds.hasValue() && sampleRate > 0.0 && std::isfinite (*seconds * sampleRate) && std::abs (*seconds * sampleRate) < 1.0e18)
            return (int64) std::llround (*seconds * sampleRate);

        return {};
    }
} // namespace

bool TransportJumpDetector::StartsAfterJump (const Optional<AudioPlayHead::PositionInfo>& position, int numSamples, double sampleRate) noexcept
{
    const auto time = position.hasValue() ? timeOf (*position, sampleRate) : Optional<int64>();
    const bool playing = position.hasValue() ? position->getIsPlaying() : wasPlaying;
    const bool playingOn = playing && wasPlaying;

    // wasPlaying starts false, so the first playing block counts as a start.
    bool jumps = playing && ! wasPlaying;

    // Only when both times are known can continuity be judged; otherwise the start test above
    // stands.
    if (playingOn && time.hasValue() && lastTime.hasValue())
        jumps = ! ContinuesFromLastReport (*time) || WrapsLoop (*position, sampleRate);

    if (time.hasValue())
    {
        const bool measured = playingOn && ! jumps && lastTime.hasValue() && framesSinceLastTime > 0;
        const auto moved = measured ? *time - *lastTime : 0;
        // Speed is measured only across a continuous, playing stretch; anything else resets it to
        // 1. Moving 512 frames over 512 processed gives speed 1 and direction 1.
        speed = measured ? jlimit (-maxSpeed, maxSpeed, (double) moved / (double) framesSinceLastTime) : 1.0;
        direction = moved > 0 ? 1 : (moved < 0 ? -1 : 0);
        lastTime = time;
        lastPpq = position->getPpqPosition();
        framesSinceLastTime = numSamples;
    }
    else
    {
        // Blocks without a time add their frames, so the next report is measured against all of
        // them.
        framesSinceLastTime += numSamples;
    }

    wasPlaying = playing;
    lastBlockLength = numSamples;
    return jumps;
}

bool TransportJumpDetector::StartsAfterJump (AudioPlayHead* playHead, int numSamples, double sampleRate)
{
    return StartsAfterJump (playHead != nullptr ? playHead->getPosition() : Optional<AudioPlayHead::PositionInfo>(),
                            numSamples, sampleRate);
}

bool TransportJumpDetector::ContinuesFromLastReport (int64 time) const noexcept
{
    // Example: a report at time 1000 is followed by two 512-frame blocks, the second without a
    // time. Then unreported is 512 and the expected time is 1512. The block just before gets a
    // reach of 4×512+32 = 2080 forward and 32 back, so a time of 2024 continues.
    const auto unreported = (double) (framesSinceLastTime - lastBlockLength);
    const auto moved = (double) time - ((double) *lastTime + speed * unreported);
    const auto reach = maxSpeed * (double) lastBlockLength + slackFrames;
    return moved <= (direction < 0 ? slackFrames : reach) && moved >= (direction > 0 ? -slackFrames : -reach);
}

bool TransportJumpDetector::WrapsLoop (const AudioPlayHead::PositionInfo& position, double sampleRate) const noexcept
{
    const auto loop = position.getLoopPoints();
    const auto ppq = position.getPpqPosition();
    const auto bpm = position.getBpm();

    // The loop test compares with the block just before this one only.
    if (! position.getIsLooping() || ! loop.hasValue() || ! ppq.hasValue() || ! lastPpq.hasValue() || ! bpm.hasValue()
        || framesSinceLastTime != lastBlockLength || ! (*bpm > 0.0) || ! (sampleRate > 0.0) || ! (loop->ppqEnd > loop->ppqStart))
        return false;

    // Reach in PPQ: at 120 bpm and 48000 Hz, a 512-frame block gives 4×512×2/48000 ≈ 0.085 PPQ;
    // the tiny constant absorbs rounding at the loop's points.
    const double reach = maxSpeed * (double) lastBlockLength * *bpm / (60.0 * sampleRate) + 1.0e-9;
    return *ppq < *lastPpq && *lastPpq + reach >= loop->ppqEnd && *ppq <= loop->ppqStart + reach;
}

} // namespace juce
