// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/** The two yardsticks of the processing benchmarks: the floor, a pass that only reads and writes each
    sample, and the design's limit, each mode's arithmetic as a plain scalar loop with no framework. */
class ReferenceLoops
{
public:
    enum class Mode
    {
        Off,
        ToMidSide,
        FromMidSide,
        ToSampleDelta,
        FromSampleDelta
    };

    /** Coefficients as the effect computes them, and the level ramp as it stands. */
    ReferenceLoops (double sampleRate, double cutOff, double level, double levelStep) noexcept;

    /** Reads and writes every sample in place; right is null for a mono block. */
    static void floorPass (float* left, float* right, int numSamples) noexcept;

    /** One block of the mode in place; right is null for a mono block, which is treated as left = right. */
    void process (Mode mode, float* left, float* right, int numSamples) noexcept;

    /** The level that the from-delta path moves towards, as a host's automation would set it. */
    double targetLevel;

private:
    template <bool stereo>
    void midSideEncode (float* left, float* right, int numSamples) noexcept;
    template <bool stereo>
    void midSideDecode (float* left, float* right, int numSamples) noexcept;
    template <bool stereo>
    void toSampleDelta (float* left, float* right, int numSamples) noexcept;
    template <bool stereo>
    void fromSampleDelta (float* left, float* right, int numSamples) noexcept;

    float previous[2] = { 0.0f, 0.0f };
    double sums[2] = { 0.0, 0.0 };
    double b0 = 0.0, b1 = 0.0, a1 = 0.0;
    double lastInput[2] = { 0.0, 0.0 };
    double lastOutput[2] = { 0.0, 0.0 };
    double currentLevel;
    double levelStep;
};
