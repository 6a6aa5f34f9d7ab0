#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <ctime>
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

    /** Writes the settings document: one attribute per parameter, then the carried and informational ones. */
    void getStateInformation (MemoryBlock& destData) override;
    /** Restores the parameters from a settings document, or changes nothing if the bytes are not one.
        Requests a recalculation in either case. */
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

    /** What a save records about where and when it happens, besides the processor's own state. */
    struct SaveCircumstances
    {
        std::time_t time; // the moment of saving
        String hostPath;  // the full path of the host application's executable
        String userName;  // the user's full name
    };

    /** Writes the settings document as getStateInformation does, with the given circumstances
        in place of the ones that getStateInformation asks the system for. */
    void SaveSettingsDocument (MemoryBlock& destData, const SaveCircumstances& circumstances) const;

    /** The host's name for the settings document: the later half of the segments of its
        executable's path, joined with "/"; empty for a path of fewer than two segments. */
    static String GetDawName (const String& hostPath);

private:
    void restoreSettingsDocument (const void* data, int sizeInBytes);

    double lastValidSampleRate = 96000.0;
    int preCalculateCounter = 0;
    std::atomic<bool> preCalculatePending { true };

    // Attributes carried from the last restore to every later save, in code-point order of their names.
    // A restore replaces it and saves only read it; a host never restores while it saves one instance.
    std::map<String, String> documentAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorQuorvel)
};

} // namespace juce
