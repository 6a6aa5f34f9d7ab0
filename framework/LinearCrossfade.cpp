// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinearCrossfade.h"

#include <algorithm>

namespace juce
{

void LinearCrossfade::SetLength (int numFrames) noexcept
{
    if (IsMoving())
        return;

    length = std::max (1, numFrames);
    position = towardsSecond ? length : 0;
}

void LinearCrossfade::JumpTo (bool second) noexcept
{
    towardsSecond = second;
    position = second ? length : 0;
}

void LinearCrossfade::Restart() noexcept
{
    towardsSecond = true;
    position = 0;
}

void LinearCrossfade::MoveTowards (bool second) noexcept
{
    towardsSecond = second;
}

void LinearCrossfade::Mix (const float* first, const float* second, float* out, int numFrames) const noexcept
{
    const int distance = towardsSecond ? length - position : position;
    const int direction = towardsSecond ? 1 : -1;
    const float perFrame = 1.0f / (float) length;

    // Frames that stay between the ends weigh the two signals by the position each moves to; from the
    // frame that reaches the end on, the output is that end's signal alone.
    const int between = std::max (0, std::min (numFrames, distance - 1));

    for (int i = 0; i < between; ++i)
    {
        const float amount = (float) (position + direction * (i + 1)) * perFrame;
        out[i] = first[i] * (1.0f - amount) + second[i] * amount;
    }

    const float* const rest = towardsSecond ? second : first;

    if (rest != out)
        std::copy (rest + between, rest + numFrames, out + between);
}

void LinearCrossfade::Advance (int numFrames) noexcept
{
    position = towardsSecond ? std::min (length, position + numFrames) : std::max (0, position - numFrames);
}

} // namespace juce
