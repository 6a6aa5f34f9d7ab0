// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "framework/AudioParameterFloatQuorvel.h"
#include "framework/AudioProcessorQuorvel.h"
#include "framework/LinearCrossfade.h"
#include "framework/TransportJumpDetector.h"

#include <limits>
#include <memory>

/** The effect: switches a stereo signal between left/right and mid/side, and between samples and
    sample-to-sample differences, whose running sums are held by a ramped soft clamp and a DC-removal high-pass. */
class TranzelAudioProcessor final : public juce::AudioProcessorQuorvel
{
public:
    /** Coefficients and memory of the first-order DC-removal high-pass. */
    struct DcFilterState
    {
        double b0 = 0.0;
        double b1 = 0.0;
        double a1 = 0.0;
        double previousOutput[2] = { 0.0, 0.0 };
        double previousInput[2] = { 0.0, 0.0 };
    };

    TranzelAudioProcessor();
    ~TranzelAudioProcessor() override;

    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    /** Asks for a recalculation, so that a new rate reaches the filter at the next block; resets nothing.
        From the first preparation on, a change of the switches fades (see ProcessSpan). */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    /** Clears the signal memory (previous samples, running sums, filter memory) when the host stops
        processing; the level ramp keeps its level. Playback that starts or jumps does the same. */
    void reset() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void PreCalculate() override;
    /** The signal chain for one frame; the span hook below runs the same arithmetic. */
    StereoSample ProcessPerSample (StereoSample in) override;
    /** The signal chain for a span of frames, with the switches read once: one loop per mode and layout.
        When the switches have changed since the span before, in a prepared processor, the output fades
        over switchFadeSeconds from the chain as it ran to the chain with the new switches, both running
        on the same input; the chain with the new switches runs exactly as it would without the fade.
        A span holds at least one frame; an empty one is left alone. */
    void ProcessSpan (float* left, float* right, int numSamples) override;
    /** Asks for a recalculation when either float parameter changed since the last one, and clears the
        signal memory as reset() does when the play head says that playback starts or jumps. */
    void ProcessPerBuffer (juce::AudioBuffer<float>& buffer, int numSamples) override;

    juce::AudioParameterBool* const toMidSide;
    juce::AudioParameterBool* const fromMidSide;
    juce::AudioParameterBool* const toSampleDelta;
    juce::AudioParameterBool* const fromSampleDelta;
    juce::AudioParameterFloatQuorvel* const softClampLevel;
    juce::AudioParameterFloatQuorvel* const dcRemover;

    /** Read-only views of the signal chain's state, for tests and diagnostics. */
    const DcFilterState& getDcFilter() const noexcept { return *dcFilter; }
    double getCurrentLevel() const noexcept { return currentLevel; }
    double getLevelStep() const noexcept { return levelStep; }
    double getAccumulatorLeft() const noexcept { return accumulatorLeft; }
    double getAccumulatorRight() const noexcept { return accumulatorRight; }

private:
    enum class MidSideMode
    {
        pass,
        encode,
        decode
    };

    enum class DeltaMode
    {
        pass,
        toDelta,
        fromDelta
    };

    /** What the four switches select. In each pair one switch wins when both are on: To Mid-Side over
        From Mid-Side, To Sample Delta over From Sample Delta. */
    struct Modes
    {
        MidSideMode midSide = MidSideMode::pass;
        DeltaMode delta = DeltaMode::pass;

        static Modes of (const TranzelAudioProcessor& processor) noexcept;
        bool operator== (const Modes& other) const noexcept { return midSide == other.midSide && delta == other.delta; }
        bool operator!= (const Modes& other) const noexcept { return ! operator== (other); }
    };

    /** What the chain carries from one frame to the next. */
    struct ChainMemory
    {
        float previousLeft = 0.0f, previousRight = 0.0f;
        double accumulatorLeft = 0.0, accumulatorRight = 0.0;
        double filterInput[2] = { 0.0, 0.0 }, filterOutput[2] = { 0.0, 0.0 };
        double currentLevel = 1.0, clampGainLevel = 0.0, clampGain = 1.0;
    };

    /** A chain that fades out after the switches changed: the modes it ran, its own memory from that
        moment on, and the fade in which the chain that came after it takes over. */
    struct FadingChain
    {
        Modes modes;
        ChainMemory memory;
        juce::LinearCrossfade handOver;
    };

    /** The chain on clamped samples in place, in the given modes, with the memory in the members. */
    void runChain (Modes modes, float* left, float* right, int numSamples) noexcept;
    /** Keeps the chain as it runs now as a fading chain, and fades to the given modes from it. */
    void startModeFade (Modes modes) noexcept;
    /** runChain for the chain in force and every fading chain, each on the same input, mixed as their
        fades stand; fading chains that have been handed over completely are let go. */
    void runFadingChains (float* left, float* right, int numSamples) noexcept;
    ChainMemory memoryInForce() const noexcept;
    /** Exchanges the chain's memory in the members with the one given. */
    void swapMemory (ChainMemory& memory) noexcept;

    // The delta stage's loops, one per mid/side stage (a type that does the stage's arithmetic) and
    // layout. The from-delta loop takes each frame after the mid/side stage from `source`.
    template <typename MidSide, bool stereo>
    void toSampleDeltaSpan (float* left, float* right, int numSamples) noexcept;
    template <bool stereo, typename Source>
    void fromSampleDeltaSpan (const Source& source, float* left, float* right, int numSamples) noexcept;

    void clearSignalMemory() noexcept;

    juce::TransportJumpDetector transportJumps;
    float previousLeft = 0.0f;
    float previousRight = 0.0f;
    double accumulatorLeft = 0.0;
    double accumulatorRight = 0.0;
    const std::unique_ptr<DcFilterState> dcFilter;
    double targetLevel = 1.0;
    double currentLevel = 1.0;
    double levelStep = 0.00003;
    // The level that levelStep was set for; NaN until the first recalculation.
    double levelStepTarget = std::numeric_limits<double>::quiet_NaN();
    // 10^(level / 20) for the level in clampGainLevel; NaN until the first from-delta frame computes it.
    // Kept because the level changes only while it ramps.
    double clampGainLevel = std::numeric_limits<double>::quiet_NaN();
    double clampGain = 1.0;
    // Bit patterns of the normalised values that the last recalculation used.
    juce::uint32 recalculatedLevelBits = 0;
    juce::uint32 recalculatedCutOffBits = 0;

    // Set by the host's first preparation: a processor driven without one (by tests of the chain's
    // arithmetic) switches at once.
    bool fadeSwitches = false;
    // The modes that the chain in force runs, and whether it has run at all since it began or was cleared:
    // until then there is nothing to fade from.
    Modes chainModes;
    bool chainModesKnown = false;
    // Chains fading out, the oldest first. A change that finds every place taken waits for a fade to end.
    static constexpr int maxFadingChains = 3;
    FadingChain fadingChains[maxFadingChains];
    int numFadingChains = 0;
    // What is heard of the fading chains so far, and the output of the next one, a few hundred frames at
    // a time.
    static constexpr int fadeFrames = 256;
    float fadeHeard[2][fadeFrames] = {};
    float fadeLayer[2][fadeFrames] = {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TranzelAudioProcessor)
};
