// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <ctime>
#include <map>

namespace juce
{

/** The base of every processor: turns the host's block callback into spans of frames for a span hook or,
    frame by frame, a per-frame stereo hook, with a scheduled recalculation hook between them; and saves and
    restores every parameter as a settings document. */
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

    /** Processes a span of the block in place: frames after whose first frame no recalculation falls due
        (PreCalculate has run just before that frame if one fell due there). The samples are the host's:
        a span hook clamps them first, with ClampLeftInputs and ClampRightInputs or frame by frame with
        ClampLeftInput and ClampRightInput. In a mono layout `right` is null; the one channel is then both
        left and right, and only the left result is written. This version hands every clamped frame to
        ProcessPerSample, and a recalculation requested while the span runs still comes before the very
        next frame. A span holds at least one frame: processBlock never calls this with fewer. */
    virtual void ProcessSpan (float* left, float* right, int numSamples);

    /** The input clamp of the left or mono channel, to [-30, 20]. A NaN passes unchanged; while
        processBlock runs, with denormals flushed, a denormal sample becomes a zero of its sign. */
    static float ClampLeftInput (float sample) noexcept;
    /** The input clamp of the right channel, to [-20, 20], with the same rules as ClampLeftInput. */
    static float ClampRightInput (float sample) noexcept;
    /** ClampLeftInput for a run of samples in place, several at a time. */
    static void ClampLeftInputs (float* samples, int numSamples) noexcept;
    /** ClampRightInput for a run of samples in place, several at a time. */
    static void ClampRightInputs (float* samples, int numSamples) noexcept;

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
    /** Runs a recalculation due at the next frame and returns how many frames, at most framesLeft, then
        follow without one falling due. */
    int beginSpan (int framesLeft);
    /** Whether a recalculation was requested, clearing the request in the same atomic step. */
    bool takePendingRequest() noexcept;
    void restoreSettingsDocument (const void* data, int sizeInBytes);

    double lastValidSampleRate = 96000.0;
    // Frames processed since the last recalculation, as it stands after the span being processed.
    int preCalculateCounter = 0;
    std::atomic<bool> preCalculatePending { true };

    // Attributes carried from the last restore to every later save, in code-point order of their names.
    // A restore replaces it and saves only read it; a host never restores while it saves one instance.
    std::map<String, String> documentAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorQuorvel)
};

} // namespace juce
