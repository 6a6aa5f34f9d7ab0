// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

namespace
{
constexpr float toDeltaGain = 3.1623f;
constexpr float fromDeltaGain = 0.31623f;
// The single-precision 2 pi, one step above the float nearest to it, used as a double.
constexpr double twoPi = (double) 6.283186f;
constexpr double rampSeconds = 0.01;

template <typename Parameter>
Parameter* addTo (juce::AudioProcessor& processor, Parameter* parameter)
{
    processor.addParameter (parameter);
    return parameter;
}

juce::AudioParameterBool* makeSwitch (const char* id, const char* name)
{
    return new juce::AudioParameterBool (juce::ParameterID { id, 1 }, name, false);
}

/** Limits to [-1, 1]; a NaN passes unchanged. Without branches on x86, so that a running sum that
    keeps meeting its bounds costs what any other does: the instructions' own rule (the second
    operand when either is NaN) is exactly that of the comparisons written out below. */
inline double clampPassingNaN (double t) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
    return _mm_cvtsd_f64 (_mm_min_sd (_mm_set_sd (1.0), _mm_max_sd (_mm_set_sd (-1.0), _mm_set_sd (t))));
#else
    t = t < -1.0 ? -1.0 : t;
    return t > 1.0 ? 1.0 : t;
#endif
}

/** A host can store a NaN through setValue. It reads as the bottom of the range, as a NaN in a
    restored document does, so that it cannot poison the filter coefficients or the level ramp. */
inline float mappedValueOf (const juce::AudioParameterFloatQuorvel& parameter) noexcept
{
    const float value = parameter.GetMappedValue();
    return std::isnan (value) ? parameter.minimum : value;
}

/** The exact bits of a parameter's normalised value: any change, a NaN included, counts. */
inline juce::uint32 valueBitsOf (const juce::AudioParameterFloatQuorvel& parameter) noexcept
{
    const float value = parameter.get();
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

/** Frame i of a span whose input is clamped already. In a mono layout the one channel is both left and right. */
template <bool stereo>
inline void readFrame (const float* left, const float* right, int i, float& l, float& r) noexcept
{
    l = left[i];
    r = stereo ? right[i] : l;
}

// The mid/side stage on one clamped frame. No halving: mid is L + R and side R - L; decoding puts R - L
// on the left.
struct PassStage
{
    static void apply (float l, float r, float& outLeft, float& outRight) noexcept
    {
        outLeft = l;
        outRight = r;
    }
};

struct EncodeStage
{
    static void apply (float l, float r, float& outLeft, float& outRight) noexcept
    {
        outLeft = l + r;
        outRight = r - l;
    }
};

struct DecodeStage
{
    static void apply (float l, float r, float& outLeft, float& outRight) noexcept
    {
        outLeft = r - l;
        outRight = r + l;
    }
};

/** The chain with both delta switches off: the clamped input through the mid/side stage. */
template <typename MidSide, bool stereo>
void passSpan (float* __restrict left, float* __restrict right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        float l, r, outLeft, outRight;
        readFrame<stereo> (left, right, i, l, r);
        MidSide::apply (l, r, outLeft, outRight);
        left[i] = outLeft;

        if constexpr (stereo)
            right[i] = outRight;
    }
}

/** One output of the to-delta path: the difference to the frame before, amplified. */
inline float sampleDelta (float current, float before) noexcept
{
    return (current - before) * toDeltaGain;
}

/** What one sample adds to its running sum: the product in single precision, the sum in double. */
inline double summand (float sample) noexcept
{
    return (double) (sample * fromDeltaGain);
}

/** One frame's step of the level ramp: linear, landing exactly on the target. True when the level was
    away from the target, so that it may have changed. */
inline bool rampTowards (double& level, double target, double step) noexcept
{
    if (level < target)
    {
        level += step;

        if (level > target)
            level = target;

        return true;
    }

    if (level > target)
    {
        level -= step;

        if (level < target)
            level = target;

        return true;
    }

    return false;
}

/** The bound of the running sums at a level in decibels. */
inline double clampGainAt (double level) noexcept
{
    return std::pow (10.0, level / 20.0);
}

/** The soft clamp of a running sum: the sum itself is limited to [-gain, gain], not only the output.
    A sum that a NaN input has poisoned restarts from 0, since the comparisons of the clamp cannot catch it. */
inline double softClamp (double sum, double gain) noexcept
{
    const double limited = clampPassingNaN (sum / gain) * gain;
    return std::isnan (limited) ? 0.0 : limited;
}

/** The first-order DC-removal high-pass for one channel: returns its output and moves its memory on.
    A NaN output is not remembered, so that the filter recovers at the next frame. */
inline double highPass (double x, double& previousInput, double& previousOutput, double b0, double b1, double a1) noexcept
{
    const double y = previousInput * b1 + x * b0 + previousOutput * a1;
    previousInput = x;
    previousOutput = std::isnan (y) ? 0.0 : y;
    return y;
}
} // namespace

TranzelAudioProcessor::Modes TranzelAudioProcessor::Modes::of (const TranzelAudioProcessor& processor) noexcept
{
    return { processor.toMidSide->get()     ? MidSideMode::encode
             : processor.fromMidSide->get() ? MidSideMode::decode
                                            : MidSideMode::pass,
             processor.toSampleDelta->get()     ? DeltaMode::toDelta
             : processor.fromSampleDelta->get() ? DeltaMode::fromDelta
                                                : DeltaMode::pass };
}

TranzelAudioProcessor::TranzelAudioProcessor()
    : toMidSide (addTo (*this, makeSwitch ("toms", "To Mid-Side")))
    , fromMidSide (addTo (*this, makeSwitch ("fromms", "From Mid-Side")))
    , toSampleDelta (addTo (*this, makeSwitch ("todelta", "To Sample Delta")))
    , fromSampleDelta (addTo (*this, makeSwitch ("fromdelt", "From Sample Delta")))
    , softClampLevel (addTo (*this, new juce::AudioParameterFloatQuorvel ("clamplev", "Soft-clamp Level", -10.0f, 30.0f, 0.5f,
                                                                          juce::AudioParameterFloatQuorvel::SignedLevel, "dB")))
    , dcRemover (addTo (*this, new juce::AudioParameterFloatQuorvel ("highpass", "DC Remover", 1.0f, 100.0f, 0.5f,
                                                                     juce::AudioParameterFloatQuorvel::Frequency, "Hz")))
    , dcFilter (std::make_unique<DcFilterState>())
{
}

TranzelAudioProcessor::~TranzelAudioProcessor() = default;

const juce::String TranzelAudioProcessor::getName() const
{
    return JucePlugin_Name;
}
double TranzelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool TranzelAudioProcessor::acceptsMidi() const
{
    return false;
}
bool TranzelAudioProcessor::producesMidi() const
{
    return false;
}
bool TranzelAudioProcessor::isMidiEffect() const
{
    return false;
}

bool TranzelAudioProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* TranzelAudioProcessor::createEditor()
{
    return new TranzelAudioProcessorEditor (*this);
}

// Hosts prepare again after every change of rate or block size; the signal memory is kept. Every plug-in
// client prepares before it processes, so in a host every change of the switches fades.
void TranzelAudioProcessor::prepareToPlay (double, int)
{
    RequestPreCalculate();
    fadeSwitches = true;
}

void TranzelAudioProcessor::releaseResources() {}

// Hosts reset when processing stops, never while a block is processed.
void TranzelAudioProcessor::reset()
{
    clearSignalMemory();
}

void TranzelAudioProcessor::clearSignalMemory() noexcept
{
    previousLeft = 0.0f;
    previousRight = 0.0f;
    accumulatorLeft = 0.0;
    accumulatorRight = 0.0;

    for (int channel = 0; channel < 2; ++channel)
    {
        dcFilter->previousOutput[channel] = 0.0;
        dcFilter->previousInput[channel] = 0.0;
    }

    // What played before is gone, so a fade from it has nothing left to give.
    numFadingChains = 0;
    chainModesKnown = false;
}

bool TranzelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

int TranzelAudioProcessor::getNumPrograms()
{
    return 1;
}
int TranzelAudioProcessor::getCurrentProgram()
{
    return 0;
}
void TranzelAudioProcessor::setCurrentProgram (int) {}
// Hosts list the one program by name, and some validators reject a nameless one.
const juce::String TranzelAudioProcessor::getProgramName (int)
{
    return "Untitled";
}
void TranzelAudioProcessor::changeProgramName (int, const juce::String&) {}

// Automation with no editor open reaches the filter and the ramp's speed before the next block.
// Switches need nothing here: every span reads them afresh.
// Not every format resets when the transport stops or locates, so playback that starts, is located or
// wraps at a loop's end clears the signal memory here, from the play head, before the block's first frame.
void TranzelAudioProcessor::ProcessPerBuffer (juce::AudioBuffer<float>&, int numSamples)
{
    if (valueBitsOf (*softClampLevel) != recalculatedLevelBits || valueBitsOf (*dcRemover) != recalculatedCutOffBits)
        RequestPreCalculate();

    if (transportJumps.StartsAfterJump (getPlayHead(), numSamples, GetValidSampleRate()))
        clearSignalMemory();
}

void TranzelAudioProcessor::PreCalculate()
{
    // Noted before the values are read: a change in between then counts at the next block.
    recalculatedLevelBits = valueBitsOf (*softClampLevel);
    recalculatedCutOffBits = valueBitsOf (*dcRemover);

    const double sampleRate = GetValidSampleRate();
    const double cutOff = (double) mappedValueOf (*dcRemover);

    // First-order high-pass s / (s + 2 pi fc) through the bilinear transform, without pre-warping.
    const double k = 2.0 * sampleRate;
    const double w = cutOff * twoPi;
    const double n = 1.0 / (k + w);
    dcFilter->b0 = k * n;
    dcFilter->b1 = -(k * n);
    dcFilter->a1 = (k - w) * n;

    // The speed is set for each new level, from the distance still to go, so that every new level is
    // reached in 10 ms. A recalculation that finds the same level keeps the speed: the editor's ticks and
    // the periodic recalculation then leave the ramp, and so the audio, exactly as it would be without them.
    targetLevel = (double) mappedValueOf (*softClampLevel);

    if (! std::equal_to<double>() (targetLevel, levelStepTarget))
    {
        levelStepTarget = targetLevel;
        levelStep = std::abs (targetLevel - currentLevel) / (rampSeconds * sampleRate);
    }
}

// The chain in its plain form: one frame, its state in the members. ProcessSpan runs the same chain in
// loops that keep the state in locals and the clamp's power of ten while the level rests; both give the
// same bits.
TranzelAudioProcessor::StereoSample TranzelAudioProcessor::ProcessPerSample (StereoSample in)
{
    const Modes modes = Modes::of (*this);
    float midSideLeft, midSideRight;

    if (modes.midSide == MidSideMode::encode)
        EncodeStage::apply (in.left, in.right, midSideLeft, midSideRight);
    else if (modes.midSide == MidSideMode::decode)
        DecodeStage::apply (in.left, in.right, midSideLeft, midSideRight);
    else
        PassStage::apply (in.left, in.right, midSideLeft, midSideRight);

    if (modes.delta == DeltaMode::toDelta)
    {
        const StereoSample out { sampleDelta (midSideLeft, previousLeft), sampleDelta (midSideRight, previousRight) };
        previousLeft = midSideLeft;
        previousRight = midSideRight;
        return out;
    }

    if (modes.delta == DeltaMode::pass)
        return { midSideLeft, midSideRight };

    accumulatorLeft += summand (midSideLeft);
    accumulatorRight += summand (midSideRight);
    rampTowards (currentLevel, targetLevel, levelStep);

    const double gain = clampGainAt (currentLevel);
    accumulatorLeft = softClamp (accumulatorLeft, gain);
    accumulatorRight = softClamp (accumulatorRight, gain);

    auto& filter = *dcFilter;
    const double outLeft = highPass (accumulatorLeft, filter.previousInput[0], filter.previousOutput[0], filter.b0, filter.b1, filter.a1);
    const double outRight = highPass (accumulatorRight, filter.previousInput[1], filter.previousOutput[1], filter.b0, filter.b1, filter.a1);
    return { (float) outLeft, (float) outRight };
}

void TranzelAudioProcessor::ProcessSpan (float* left, float* right, int numSamples)
{
    // The to-delta loop reads the span's last frame first.
    jassert (numSamples > 0);

    if (numSamples < 1)
        return;

    // The switches are read once per span: hosts write them between blocks.
    const Modes modes = Modes::of (*this);

    // The input clamp is a pass of its own, so that the loops of the chain are plain arithmetic that the
    // compiler vectorises; with every switch off it is all there is to do.
    ClampLeftInputs (left, numSamples);

    if (right != nullptr)
        ClampRightInputs (right, numSamples);

    if (! chainModesKnown || ! fadeSwitches)
    {
        chainModes = modes;
        chainModesKnown = true;
    }
    else if (modes != chainModes && numFadingChains < maxFadingChains)
    {
        startModeFade (modes);
    }

    if (numFadingChains == 0)
        runChain (chainModes, left, right, numSamples);
    else
        runFadingChains (left, right, numSamples);
}

void TranzelAudioProcessor::runChain (Modes modes, float* left, float* right, int numSamples) noexcept
{
    const auto run = [&] (auto stage, auto layout)
    {
        using Stage = decltype (stage);
        constexpr bool stereo = decltype (layout)::value;

        if (modes.delta == DeltaMode::toDelta)
            toSampleDeltaSpan<Stage, stereo> (left, right, numSamples);
        else if (modes.delta == DeltaMode::fromDelta)
            fromSampleDeltaSpan<stereo> (
                [left, right] (int i, float& outLeft, float& outRight) noexcept
                {
                    float l, r;
                    readFrame<stereo> (left, right, i, l, r);
                    Stage::apply (l, r, outLeft, outRight);
                },
                left,
                right,
                numSamples);
        else
            passSpan<Stage, stereo> (left, right, numSamples);
    };

    const auto inLayout = [&] (auto stage)
    {
        if (right != nullptr)
            run (stage, std::true_type {});
        else
            run (stage, std::false_type {});
    };

    if (modes.midSide == MidSideMode::encode)
        inLayout (EncodeStage {});
    else if (modes.midSide == MidSideMode::decode)
        inLayout (DecodeStage {});
    else
        inLayout (PassStage {});
}

// The chain in force goes on exactly as it would without the fade: the fading chain runs on a copy of
// its memory, so a delta path whose switch just turned off keeps running there until the fade ends.
void TranzelAudioProcessor::startModeFade (Modes modes) noexcept
{
    auto& fading = fadingChains[numFadingChains++];
    fading.modes = chainModes;
    fading.memory = memoryInForce();
    fading.handOver.JumpTo (false);
    fading.handOver.SetLength (GetSwitchFadeFrames());
    fading.handOver.Restart();
    chainModes = modes;
}

void TranzelAudioProcessor::runFadingChains (float* left, float* right, int numSamples) noexcept
{
    const int numChannels = right != nullptr ? 2 : 1;

    for (int start = 0; start < numSamples; start += fadeFrames)
    {
        const int length = juce::jmin (fadeFrames, numSamples - start);
        float* const outputs[] = { left + start, right != nullptr ? right + start : nullptr };

        // What is heard is the oldest chain, handed over to each later one as far as its fade has come:
        // a change during a fade starts from what is heard at that moment. Each fading chain runs on a
        // copy of the clamped input, which the chain in force then processes in place.
        for (int k = 0; k < numFadingChains; ++k)
        {
            auto& target = k == 0 ? fadeHeard : fadeLayer;

            for (int channel = 0; channel < numChannels; ++channel)
                std::copy (outputs[channel], outputs[channel] + length, target[channel]);

            swapMemory (fadingChains[k].memory);
            runChain (fadingChains[k].modes, target[0], right != nullptr ? target[1] : nullptr, length);
            swapMemory (fadingChains[k].memory);

            if (k > 0)
                for (int channel = 0; channel < numChannels; ++channel)
                    fadingChains[k - 1].handOver.Mix (fadeHeard[channel], fadeLayer[channel], fadeHeard[channel], length);
        }

        runChain (chainModes, outputs[0], outputs[1], length);

        for (int channel = 0; channel < numChannels; ++channel)
            fadingChains[numFadingChains - 1].handOver.Mix (fadeHeard[channel], outputs[channel], outputs[channel], length);

        // A chain is heard no more once the chain after it has taken over; neither is any older one.
        int handedOver = 0;

        for (int k = 0; k < numFadingChains; ++k)
        {
            fadingChains[k].handOver.Advance (length);

            if (fadingChains[k].handOver.IsAtSecond())
                handedOver = k + 1;
        }

        std::move (fadingChains + handedOver, fadingChains + numFadingChains, fadingChains);
        numFadingChains -= handedOver;

        if (numFadingChains == 0)
        {
            if (start + length < numSamples)
                runChain (chainModes, left + start + length, right != nullptr ? right + start + length : nullptr, numSamples - start - length);

            return;
        }
    }
}

TranzelAudioProcessor::ChainMemory TranzelAudioProcessor::memoryInForce() const noexcept
{
    const auto& filter = *dcFilter;
    return { previousLeft,
             previousRight,
             accumulatorLeft,
             accumulatorRight,
             { filter.previousInput[0], filter.previousInput[1] },
             { filter.previousOutput[0], filter.previousOutput[1] },
             currentLevel,
             clampGainLevel,
             clampGain };
}

void TranzelAudioProcessor::swapMemory (ChainMemory& memory) noexcept
{
    std::swap (memory.previousLeft, previousLeft);
    std::swap (memory.previousRight, previousRight);
    std::swap (memory.accumulatorLeft, accumulatorLeft);
    std::swap (memory.accumulatorRight, accumulatorRight);

    for (int channel = 0; channel < 2; ++channel)
    {
        std::swap (memory.filterInput[channel], dcFilter->previousInput[channel]);
        std::swap (memory.filterOutput[channel], dcFilter->previousOutput[channel]);
    }

    std::swap (memory.currentLevel, currentLevel);
    std::swap (memory.clampGainLevel, clampGainLevel);
    std::swap (memory.clampGain, clampGain);
}

template <typename MidSide, bool stereo>
void TranzelAudioProcessor::toSampleDeltaSpan (float* __restrict left, float* __restrict right, int numSamples) noexcept
{
    const auto stageOf = [left, right] (int i, float& outLeft, float& outRight) noexcept
    {
        float l, r;
        readFrame<stereo> (left, right, i, l, r);
        MidSide::apply (l, r, outLeft, outRight);
    };

    float lastLeft, lastRight;
    stageOf (numSamples - 1, lastLeft, lastRight);

    // Backwards, so that the frame before each one is still unwritten when it is differenced; the
    // loop then has no dependence from one frame to the next and vectorises.
    for (int i = numSamples - 1; i > 0; --i)
    {
        float currentLeft, currentRight, beforeLeft, beforeRight;
        stageOf (i, currentLeft, currentRight);
        stageOf (i - 1, beforeLeft, beforeRight);
        left[i] = sampleDelta (currentLeft, beforeLeft);

        if constexpr (stereo)
            right[i] = sampleDelta (currentRight, beforeRight);
    }

    float firstLeft, firstRight;
    stageOf (0, firstLeft, firstRight);
    left[0] = sampleDelta (firstLeft, previousLeft);

    if constexpr (stereo)
        right[0] = sampleDelta (firstRight, previousRight);

    previousLeft = lastLeft;
    previousRight = lastRight;
}

template <bool stereo, typename Source>
void TranzelAudioProcessor::fromSampleDeltaSpan (const Source& source, float* left, float* right, int numSamples) noexcept
{
    // The target that PreCalculate set the ramp's speed for.
    const double target = targetLevel;
    const double step = levelStep;
    const double b0 = dcFilter->b0, b1 = dcFilter->b1, a1 = dcFilter->a1;
    double level = currentLevel;
    double gainLevel = clampGainLevel;
    double gain = clampGain;
    double sumLeft = accumulatorLeft, sumRight = accumulatorRight;
    double inputLeft = dcFilter->previousInput[0], inputRight = dcFilter->previousInput[1];
    double outputLeft = dcFilter->previousOutput[0], outputRight = dcFilter->previousOutput[1];

    // The power of ten is renewed only when the level in force changes: exact comparison on purpose,
    // since a kept power is reused only for the very level it was computed from.
    const auto renewGain = [&level, &gainLevel, &gain]() noexcept
    {
        if (! std::equal_to<double>() (level, gainLevel))
        {
            gainLevel = level;
            gain = clampGainAt (level);
        }
    };

    renewGain();

    // Every state of the chain lives in a local for the span, so that only the running sums' own
    // arithmetic lies on the path from one frame to the next. A mono layout runs both channels too,
    // so that the chain's state is the same as in stereo.
    for (int i = 0; i < numSamples; ++i)
    {
        float midSideLeft, midSideRight;
        source (i, midSideLeft, midSideRight);

        sumLeft += summand (midSideLeft);
        sumRight += summand (midSideRight);

        if (rampTowards (level, target, step))
            renewGain();

        sumLeft = softClamp (sumLeft, gain);
        sumRight = softClamp (sumRight, gain);

        const double outLeft = highPass (sumLeft, inputLeft, outputLeft, b0, b1, a1);
        const double outRight = highPass (sumRight, inputRight, outputRight, b0, b1, a1);
        left[i] = (float) outLeft;

        if constexpr (stereo)
            right[i] = (float) outRight;
    }

    currentLevel = level;
    clampGainLevel = gainLevel;
    clampGain = gain;
    accumulatorLeft = sumLeft;
    accumulatorRight = sumRight;
    dcFilter->previousInput[0] = inputLeft;
    dcFilter->previousInput[1] = inputRight;
    dcFilter->previousOutput[0] = outputLeft;
    dcFilter->previousOutput[1] = outputRight;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TranzelAudioProcessor();
}
