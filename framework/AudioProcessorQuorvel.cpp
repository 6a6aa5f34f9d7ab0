#include "AudioProcessorQuorvel.h"

namespace juce
{

namespace
{
    constexpr int counterMask = (1 << 18) - 1;

    /** Limits to [lower, upper]; a NaN passes unchanged because both comparisons fail. */
    inline float clampPassingNaN (float v, float lower, float upper) noexcept
    {
        return v > upper ? upper : (v < lower ? lower : v);
    }
} // namespace

AudioProcessorQuorvel::AudioProcessorQuorvel() = default;

AudioProcessorQuorvel::~AudioProcessorQuorvel() = default;

void AudioProcessorQuorvel::prepareToPlay (double, int)
{
    RequestPreCalculate();
}

void AudioProcessorQuorvel::releaseResources()
{
}

void AudioProcessorQuorvel::ProcessPerBuffer (AudioBuffer<float>&, int)
{
}

void AudioProcessorQuorvel::RequestPreCalculate() noexcept
{
    preCalculatePending.store (true, std::memory_order_release);
}

double AudioProcessorQuorvel::GetValidSampleRate() noexcept
{
    const double rate = getSampleRate();

    if (rate > 999.0 && rate < 10000000001.0)
        lastValidSampleRate = rate;

    return lastValidSampleRate;
}

void AudioProcessorQuorvel::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const int ins = getTotalNumInputChannels();
    const int outs = jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    for (int channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (outs < 1)
    {
        ProcessPerBuffer (buffer, numSamples);
        return;
    }

    const bool isStereo = outs >= 2;
    float* const left = buffer.getWritePointer (0);
    float* const right = isStereo ? buffer.getWritePointer (1) : left;

    ProcessPerBuffer (buffer, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        StereoSample in;
        in.left = clampPassingNaN (left[i], -30.0f, 20.0f);
        in.right = isStereo ? clampPassingNaN (right[i], -20.0f, 20.0f) : in.left;

        preCalculateCounter = (preCalculateCounter + 1) & counterMask;

        if (preCalculatePending.load (std::memory_order_acquire) || preCalculateCounter == 0)
        {
            preCalculateCounter = 1;
            // Cleared before the call, so a request arriving during PreCalculate is honoured next frame.
            preCalculatePending.store (false, std::memory_order_relaxed);
            PreCalculate();
        }

        const StereoSample out = ProcessPerSample (in);

        left[i] = out.left;

        if (isStereo)
            right[i] = out.right;
    }
}

void AudioProcessorQuorvel::getStateInformation (MemoryBlock&)
{
}

void AudioProcessorQuorvel::setStateInformation (const void*, int)
{
    RequestPreCalculate();
}

} // namespace juce
