// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReferenceLoops.h"

#include <cmath>

namespace
{
/** Keeps the compiler from proving a sample unchanged, so that the floor pass really loads and stores it. */
inline void keep (float& sample) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    // The empty asm claims to read and rewrite sample in a vector register, so the compiler must
    // keep the load and the store.
    asm volatile(""
                 : "+x"(sample));
#else
    // On other compilers, a volatile round trip forces the same load and store.
    volatile float copy = sample;
    sample = copy;
#endif
}
} // namespace

ReferenceLoops::ReferenceLoops (double sampleRate, double cutOff, double level, double step) noexcept
    : targetLevel (level)
    , currentLevel (level)
    , levelStep (step)
{
    // Bilinear transform of a one-pole high-pass. At 48000 Hz and 10 Hz: k = 96000, w ≈ 62.83, b0
    // ≈ 0.99935, b1 = −b0, a1 ≈ 0.99869.
    const double k = 2.0 * sampleRate;
    const double w = cutOff * (double) 6.283186f;
    const double n = 1.0 / (k + w);
    b0 = k * n;
    b1 = -(k * n);
    a1 = (k - w) * n;
}

void ReferenceLoops::floorPass (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float l = left[i];
        keep (l);
        left[i] = l;

        if (right != nullptr)
        {
            float r = right[i];
            keep (r);
            right[i] = r;
        }
    }
}

void ReferenceLoops::process (Mode mode, float* left, float* right, int numSamples) noexcept
{
    // A mono block passes left as both pointers with stereo false, so "right" reads left's samples
    // and is never written.
    const bool stereo = right != nullptr;

    switch (mode)
    {
        case Mode::Off:
            floorPass (left, right, numSamples);
            break;
        case Mode::ToMidSide:
            stereo ? midSideEncode<true> (left, right, numSamples) : midSideEncode<false> (left, left, numSamples);
            break;
        case Mode::FromMidSide:
            stereo ? midSideDecode<true> (left, right, numSamples) : midSideDecode<false> (left, left, numSamples);
            break;
        case Mode::ToSampleDelta:
            stereo ? toSampleDelta<true> (left, right, numSamples) : toSampleDelta<false> (left, left, numSamples);
            break;
        case Mode::FromSampleDelta:
            stereo ? fromSampleDelta<true> (left, right, numSamples) : fromSampleDelta<false> (left, left, numSamples);
            break;
    }
}

// No halving is applied: l = 0.2 and r = 0.5 give 0.7 and 0.3. In mono, l = r, so 0.5 becomes 1.0.
template <bool stereo>
void ReferenceLoops::midSideEncode (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        left[i] = l + r;

        if (stereo)
            right[i] = r - l;
    }
}

// With l = 0.7 and r = 0.3, left becomes −0.4 and right becomes 1.0.
template <bool stereo>
void ReferenceLoops::midSideDecode (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        left[i] = r - l;

        if (stereo)
            right[i] = r + l;
    }
}

template <bool stereo>
void ReferenceLoops::toSampleDelta (float* left, float* right, int numSamples) noexcept
{
    // previous carries the last input frame across blocks, so a block's first difference uses the
    // prior block's last sample. It starts at zero.
    float previousLeft = previous[0], previousRight = previous[1];

    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        // Both channels are computed even in mono, where r is left's sample, so the arithmetic per
        // frame is the same in both layouts.
        const float outLeft = (l - previousLeft) * 3.1623f;
        const float outRight = (r - previousRight) * 3.1623f;
        previousLeft = l;
        previousRight = r;
        left[i] = outLeft;

        if (stereo)
            right[i] = outRight;
    }

    previous[0] = previousLeft;
    previous[1] = previousRight;
}

template <bool stereo>
void ReferenceLoops::fromSampleDelta (float* left, float* right, int numSamples) noexcept
{
    double level = currentLevel;
    const double target = targetLevel, step = levelStep;
    // While the level rests, the power of ten is the same for every frame of the block.
    double gain = std::pow (10.0, level / 20.0);

    for (int i = 0; i < numSamples; ++i)
    {
        // The level moves one step per frame and is clamped at the target; each move costs a pow.
        // At 4.8 MHz the step is 9 / 48000 = 1.875e-4 dB per frame.
        if (level < target)
        {
            level = level + step > target ? target : level + step;
            gain = std::pow (10.0, level / 20.0);
        }
        else if (level > target)
        {
            level = level - step < target ? target : level - step;
            gain = std::pow (10.0, level / 20.0);
        }

        const float input[2] = { left[i], right[i] };
        float output[2];

        for (int c = 0; c < 2; ++c)
        {
            // The running sum is clamped to ±gain by dividing by gain, clipping to ±1 and
            // multiplying back. A NaN resets it to 0 so it cannot persist.
            double sum = sums[c] + (double) (input[c] * 0.31623f);
            double t = sum / gain;

            if (t < -1.0)
                t = -1.0;

            if (t > 1.0)
                t = 1.0;

            sum = t * gain;

            if (std::isnan (sum))
                sum = 0.0;

            sums[c] = sum;
            // The clamped sum goes through the high-pass. A NaN output is stored as 0 in the
            // filter state, but is still written to the block as is.
            const double y = lastInput[c] * b1 + sum * b0 + lastOutput[c] * a1;
            lastInput[c] = sum;
            lastOutput[c] = std::isnan (y) ? 0.0 : y;
            output[c] = (float) y;
        }

        left[i] = output[0];

        if (stereo)
            right[i] = output[1];
    }

    // Only the level is written back; target and step stay as the caller set them.
    currentLevel = level;
}
