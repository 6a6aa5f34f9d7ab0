// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "LinearCrossfade.h"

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
    /** Processes the block as processBlock does, so that the effect keeps up with its input, and fades
        the output to the input over switchFadeSeconds; the next processBlock fades back to the effect.
        The block a processor processes first is taken as it comes, without a fade. */
    void processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlockBypassed;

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

    /** The time over which the output fades when the host bypasses the effect or stops bypassing it, and
        over which a processor fades between the settings of its switches. */
    static constexpr double switchFadeSeconds = 0.01;
    /** switchFadeSeconds in frames at the rate that GetValidSampleRate() would give now, at least 1. */
    int GetSwitchFadeFrames() const noexcept;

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

    /** The size of this instance's editor in percent of its design size, kept in the settings document;
        0 while the instance has none yet (neither restored nor chosen). */
    int GetEditorSize() const noexcept;
    /** Sets the instance's editor size, as the nearest valid size. */
    void SetEditorSize (int percent) noexcept;

    /** The settings document's attribute that holds the editor size; written only for a size other
        than the standard one. */
    static constexpr const char* editorSizeAttribute = "editorsize";

    /** The host's name for the settings document: the later half of the segments of its
        executable's path, joined with "/"; empty for a path of fewer than two segments. */
    static String GetDawName (const String& hostPath);

private:
    void processAudio (AudioBuffer<float>& buffer, bool bypassed);
    /** The block's frames from `start` on, cut into spans where recalculations fall due. */
    void processSpans (float* left, float* right, int start, int numSamples);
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
    // Set by the editor on the message thread and by a restore; read by saves, on whichever thread.
    std::atomic<int> editorSize { 0 };

    // From the effect's output (first) to the host's input (second); at rest at the first while the host
    // does not bypass. Taken as it comes at the first block processed.
    LinearCrossfade bypassFade;
    bool processedBefore = false;
    // The host's input for the part of a block that the bypass fade mixes, a few hundred frames at a time.
    static constexpr int dryFrames = 256;
    float dryInput[2][dryFrames] = {};

    // Attributes carried from the last restore to every later save, in code-point order of their names.
    // A restore replaces it and saves only read it; a host never restores while it saves one instance.
    std::map<String, String> documentAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorQuorvel)
};

} // namespace juce
