// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2ControlInputs.h"
#include "Lv2EditorSizeMessages.h"
#include "Lv2PlayHead.h"
#include "Lv2Ports.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>

namespace juce
{
class AudioProcessorQuorvel;
}

namespace quorvel::lv2
{

class Lv2HostFeatures;

/** One instance of the LV2 plug-in: the processor behind the ports that the host connects, run block by
    block, with its settings document as the instance's LV2 state. */
class Lv2Instance final
{
public:
    /** Works with whatever the host offers: without options the block length and rate have defaults,
        without a URID map there is no transport and no state. */
    Lv2Instance (double hostSampleRate, const LV2_Feature* const* features);
    ~Lv2Instance();

    void connect (std::uint32_t port, void* location) noexcept;
    void activate();
    /** Audio thread: allocates nothing and takes no lock. */
    void run (std::uint32_t numFrames) noexcept;
    void deactivate();

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }

    /** The state property that holds the settings document, as an atom:Chunk of its bytes. */
    static constexpr const char* stateKeySuffix = "#settings";
    /** Frames processed in one go when the host names no maximum block length. */
    static constexpr int defaultBlockLength = 4096;
    /** The most frames processed in one go, whatever the host names; longer blocks run in parts. */
    static constexpr int largestBlockLength = 8192;

private:
    Lv2Instance (double hostSampleRate, const Lv2HostFeatures& host);

    static std::unique_ptr<juce::AudioProcessor> createProcessor();
    void processPart (int start, int numFrames, bool bypassed) noexcept;
    void exchangeEditorSize() noexcept;

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const std::unique_ptr<juce::AudioProcessor> processor;
    const LV2_URID_Map* const map;
    const double sampleRate;
    const int blockCapacity;
    LV2_URID stateKey = 0;
    LV2_URID chunkType = 0;

    Lv2ControlInputs controls;
    Lv2PlayHead playHead;
    // The editor's size is the instance's, saved with its state; the UI sets and asks for it by message.
    juce::AudioProcessorQuorvel* const sizedProcessor;
    const Lv2EditorSizeMessages sizeMessages;
    int reportedEditorSize = -1;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;

    const float* audioIn[2] = { nullptr, nullptr };
    float* audioOut[2] = { nullptr, nullptr };
    float* latency = nullptr;
    const float* enabled = nullptr;
    const LV2_Atom_Sequence* control = nullptr;
    LV2_Atom_Sequence* notify = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Instance)
};

} // namespace quorvel::lv2
