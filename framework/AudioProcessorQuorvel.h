#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>

namespace juce
{

/** The base of every processor: turns the host's block callback into a per-frame stereo hook
    with a scheduled recalculation hook, and saves and restores every parameter as a settings document. */
class AudioProcessorQuorvel : public AudioProcessor
{
public:
    /** One stereo frame. In a mono layout `right` is a copy of `left` on input and ignored on output. */
    struct StereoSample
    {
        float left;
        float right;
    };

    AudioProcessorQuorvel();
    ~AudioProcessorQuorvel() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;

    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Recomputes whatever the processor derives from its parameters and the sample rate. */
    virtual void PreCalculate() = 0;
    /** Turns one clamped input frame into one output frame. */
    virtual StereoSample ProcessPerSample (StereoSample in) = 0;
    /** Called once per block before the first frame; the buffer still holds the block's input. */
    virtual void ProcessPerBuffer (AudioBuffer<float>& buffer, int numSamples);

    /** Asks for PreCalculate before the next processed frame. Safe from any thread. */
    void RequestPreCalculate() noexcept;

    /** The host's sample rate when it is plausible, otherwise the last plausible one (96 kHz before any). */
    double GetValidSampleRate() noexcept;

    /** Frames between two scheduled recalculations when nothing requests one. */
    static constexpr int preCalculatePeriod = (1 << 18) - 1;

private:
    double lastValidSampleRate = 96000.0;
    int preCalculateCounter = 0;
    std::atomic<bool> preCalculatePending { true };

    std::map<String, String> documentAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorQuorvel)
};

} // namespace juce
