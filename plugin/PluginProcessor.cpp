#include "PluginProcessor.h"
#include "PluginEditor.h"

#include <cmath>
#include <cstring>
#include <functional>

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

inline bool isOn (const juce::AudioParameterBool& toggle) noexcept
{
    return toggle.get();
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
} // namespace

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

// Hosts prepare again after every change of rate or block size; the signal memory is kept.
void TranzelAudioProcessor::prepareToPlay (double, int)
{
    RequestPreCalculate();
}

void TranzelAudioProcessor::releaseResources() {}

// Hosts reset when processing stops (transport stop, locate), never while a block is processed.
void TranzelAudioProcessor::reset()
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
const juce::String TranzelAudioProcessor::getProgramName (int)
{
    return {};
}
void TranzelAudioProcessor::changeProgramName (int, const juce::String&) {}

// Automation with no editor open reaches the filter and the ramp's speed before the next block.
// Switches need nothing here: they are read at every frame.
void TranzelAudioProcessor::ProcessPerBuffer (juce::AudioBuffer<float>&, int)
{
    if (valueBitsOf (*softClampLevel) != recalculatedLevelBits || valueBitsOf (*dcRemover) != recalculatedCutOffBits)
        RequestPreCalculate();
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

TranzelAudioProcessor::StereoSample TranzelAudioProcessor::ProcessPerSample (StereoSample in)
{
    const float left = in.left;
    const float right = in.right;
    float midSideLeft = left;
    float midSideRight = right;

    // No halving: mid is L + R and side R - L; decoding puts R - L on the left.
    if (isOn (*toMidSide))
    {
        midSideLeft = left + right;
        midSideRight = right - left;
    }
    else if (isOn (*fromMidSide))
    {
        midSideLeft = right - left;
        midSideRight = right + left;
    }

    if (isOn (*toSampleDelta))
    {
        const StereoSample out { (midSideLeft - previousLeft) * toDeltaGain, (midSideRight - previousRight) * toDeltaGain };
        previousLeft = midSideLeft;
        previousRight = midSideRight;
        return out;
    }

    if (isOn (*fromSampleDelta))
        return fromSampleDeltaStep (midSideLeft, midSideRight);

    return { midSideLeft, midSideRight };
}

TranzelAudioProcessor::StereoSample TranzelAudioProcessor::fromSampleDeltaStep (float left, float right) noexcept
{
    accumulatorLeft += (double) (left * fromDeltaGain);
    accumulatorRight += (double) (right * fromDeltaGain);

    targetLevel = (double) mappedValueOf (*softClampLevel);

    if (currentLevel < targetLevel)
    {
        currentLevel += levelStep;

        if (currentLevel > targetLevel)
            currentLevel = targetLevel;
    }
    else if (currentLevel > targetLevel)
    {
        currentLevel -= levelStep;

        if (currentLevel < targetLevel)
            currentLevel = targetLevel;
    }

    // The power of ten is renewed only when the level in force changes, which it does only while ramping.
    if (! (currentLevel == clampGainLevel))
    {
        clampGainLevel = currentLevel;
        clampGain = std::pow (10.0, currentLevel / 20.0);
    }

    const double gain = clampGain;

    // The sums themselves are limited to [-gain, gain], not only the output. A sum that a NaN
    // input has poisoned restarts from 0, since the comparisons of the clamp cannot catch it.
    const auto softClamp = [gain] (double& accumulator) noexcept
    {
        double t = accumulator / gain;

        t = clampPassingNaN (t);

        accumulator = t * gain;

        if (std::isnan (accumulator))
            accumulator = 0.0;
    };

    softClamp (accumulatorLeft);
    softClamp (accumulatorRight);

    auto& filter = *dcFilter;
    const auto highPass = [&filter] (double x, int channel) noexcept
    {
        const double y = filter.previousInput[channel] * filter.b1 + x * filter.b0 + filter.previousOutput[channel] * filter.a1;
        filter.previousInput[channel] = x;
        filter.previousOutput[channel] = std::isnan (y) ? 0.0 : y;
        return y;
    };

    const double outLeft = highPass (accumulatorLeft, 0);
    const double outRight = highPass (accumulatorRight, 1);

    return { (float) outLeft, (float) outRight };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TranzelAudioProcessor();
}
