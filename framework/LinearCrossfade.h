// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace juce
{

/** A linear crossfade between two signals, a first and a second, over a whole number of frames. Its
    position moves one frame at a time towards either end and can turn back at any frame, so a fade
    that reverses half-way goes back from where it stands, without a jump. */
class LinearCrossfade final
{
public:
    /** Sets the frames from one end to the other (at least 1). Only at rest at an end, where the position
        stays at that end; a fade under way keeps its length. */
    void SetLength (int numFrames) noexcept;

    /** Stands at the first end (or the second) without fading, heading nowhere. */
    void JumpTo (bool second) noexcept;
    /** Starts a fade from the first signal to the second, from the first end. */
    void Restart() noexcept;
    /** Heads for the second end (or the first) from where the position stands. */
    void MoveTowards (bool second) noexcept;

    /** Whether the position lies away from the end it heads for. */
    bool IsMoving() const noexcept { return position != (towardsSecond ? length : 0); }
    /** Whether every frame is the first signal, unmixed: at rest at the first end. */
    bool IsAtFirst() const noexcept { return position == 0 && ! towardsSecond; }
    /** Whether every frame is the second signal, unmixed: at the second end, heading for it. */
    bool IsAtSecond() const noexcept { return position == length && towardsSecond; }

    /** Writes numFrames frames of one channel, each the mix of `first` and `second` at the position that
        the frame moves to; out may be either input. Does not move the position: Advance does, once for
        all channels. At an end a frame is that end's signal, unmixed. */
    void Mix (const float* first, const float* second, float* out, int numFrames) const noexcept;
    /** Moves the position numFrames frames on towards its end. */
    void Advance (int numFrames) noexcept;

private:
    int length = 1;
    int position = 0;
    bool towardsSecond = false;
};

} // namespace juce
