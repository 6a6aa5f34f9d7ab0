// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2Instance.h"

#include "Lv2HostFeatures.h"
#include "framework/AudioProcessorQuorvel.h"
#include "framework/EditorSize.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The header's iteration macros declare with parentheses that GCC questions.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/util.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace quorvel::lv2
{

namespace
{
    /** The host's rate when it is a plausible one, else the one among its options, else 48 kHz. The
        processor itself falls back from an implausible rate as well. */
    double chooseSampleRate (double hostSampleRate, const Lv2HostFeatures& host) noexcept
    {
        if (std::isfinite (hostSampleRate) && hostSampleRate > 0.0)
            return hostSampleRate;

        if (host.sampleRate && std::isfinite (*host.sampleRate) && *host.sampleRate > 0.0)
            return *host.sampleRate;

        return 48000.0;
    }

    /** The host's maximum block length (or, lacking that, its nominal one), within what one part holds. */
    int chooseBlockCapacity (const Lv2HostFeatures& host) noexcept
    {
        const auto length = host.maxBlockLength ? host.maxBlockLength : host.nominalBlockLength;

        if (! length || ! (*length >= 1.0))
            return Lv2Instance::defaultBlockLength;

        return (int) std::min (*length, (double) Lv2Instance::largestBlockLength);
    }
} // namespace

Lv2Instance::Lv2Instance (double hostSampleRate, const LV2_Feature* const* features)
    : Lv2Instance (hostSampleRate, Lv2HostFeatures (features))
{
}

std::unique_ptr<juce::AudioProcessor> Lv2Instance::createProcessor()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    created->enableAllBuses();
    return created;
}

Lv2Instance::Lv2Instance (double hostSampleRate, const Lv2HostFeatures& host)
    : processor (createProcessor())
    , map (host.map)
    , sampleRate (chooseSampleRate (hostSampleRate, host))
    , blockCapacity (chooseBlockCapacity (host))
    , controls (*processor)
    , playHead (host.map)
    , sizedProcessor (dynamic_cast<juce::AudioProcessorQuorvel*> (processor.get()))
    , sizeMessages (host.map)
    , scratch (2, blockCapacity)
{
    if (map != nullptr)
    {
        const auto key = juce::String (TRANZEL_LV2_URI) + stateKeySuffix;
        stateKey = map->map (map->handle, key.toRawUTF8());
        chunkType = map->map (map->handle, LV2_ATOM__Chunk);
    }

    playHead.setSampleRate (sampleRate);
    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (sampleRate, blockCapacity);
    midi.ensureSize (256);
}

Lv2Instance::~Lv2Instance()
{
    processor->setPlayHead (nullptr);
}

void Lv2Instance::connect (std::uint32_t port, void* location) noexcept
{
    switch (port)
    {
        case audioInLeft:
        case audioInRight:
            audioIn[port - audioInLeft] = static_cast<const float*> (location);
            break;
        case audioOutLeft:
        case audioOutRight:
            audioOut[port - audioOutLeft] = static_cast<float*> (location);
            break;
        case latencyPort:
            latency = static_cast<float*> (location);
            break;
        case enabledPort:
            enabled = static_cast<const float*> (location);
            break;
        case controlPort:
            control = static_cast<const LV2_Atom_Sequence*> (location);
            break;
        case notifyPort:
            notify = static_cast<LV2_Atom_Sequence*> (location);
            break;
        default:
            if (port >= firstParameterPort && port < firstParameterPort + numParameterPorts)
                controls.connect (port - firstParameterPort, static_cast<const float*> (location));
            break;
    }
}

void Lv2Instance::activate()
{
    processor->setRateAndBufferSizeDetails (sampleRate, blockCapacity);
    processor->prepareToPlay (sampleRate, blockCapacity);
    // Activation starts the instance afresh: nothing that it heard before carries over.
    processor->reset();
}

void Lv2Instance::deactivate()
{
    processor->releaseResources();
}

void Lv2Instance::run (std::uint32_t numFrames) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    controls.applyChangedValues();
    playHead.readBlock (control);
    exchangeEditorSize();

    if (latency != nullptr)
        *latency = (float) processor->getLatencySamples();

    if (audioIn[0] == nullptr || audioIn[1] == nullptr || audioOut[0] == nullptr || audioOut[1] == nullptr)
        return;

    const bool bypassed = enabled != nullptr && *enabled < 0.5f;

    for (int start = 0; start < (int) numFrames; start += blockCapacity)
    {
        // A part after the first continues the block, whose position the play head gave already.
        if (start > 0)
            playHead.clear();

        processPart (start, std::min (blockCapacity, (int) numFrames - start), bypassed);
    }
}

void Lv2Instance::processPart (int start, int numFrames, bool bypassed) noexcept
{
    // Through a buffer of the instance's own, since the host may pass the same memory for an input and
    // an output, even for different channels.
    for (int channel = 0; channel < 2; ++channel)
        std::copy_n (audioIn[channel] + start, numFrames, scratch.getWritePointer (channel));

    juce::AudioBuffer<float> part (scratch.getArrayOfWritePointers(), 2, numFrames);
    midi.clear();

    if (bypassed)
        processor->processBlockBypassed (part, midi);
    else
        processor->processBlock (part, midi);

    for (int channel = 0; channel < 2; ++channel)
        std::copy_n (scratch.getReadPointer (channel), numFrames, audioOut[channel] + start);
}

void Lv2Instance::exchangeEditorSize() noexcept
{
    bool asked = false;

    if (control != nullptr && sizedProcessor != nullptr)
    {
        for (auto* event = lv2_atom_sequence_begin (&control->body); ! lv2_atom_sequence_is_end (&control->body, control->atom.size, event);
             event = lv2_atom_sequence_next (event))
        {
            const auto message = sizeMessages.read (&event->body);

            if (message.kind == Lv2EditorSizeMessages::Message::Kind::get)
                asked = true;

            // What the UI sets it knows already: no report goes back, which could overtake its next size.
            if (message.kind == Lv2EditorSizeMessages::Message::Kind::set)
            {
                sizedProcessor->SetEditorSize (EditorSize::Nearest (message.percent));
                reportedEditorSize = sizedProcessor->GetEditorSize();
            }
        }
    }

    if (notify == nullptr)
        return;

    // The host gives the port's capacity in the sequence's size, and takes back what was written.
    auto forge = sizeMessages.forgeInto (notify, notify->atom.size);
    LV2_Atom_Forge_Frame sequence;

    if (! sizeMessages.canWrite() || lv2_atom_forge_sequence_head (&forge, &sequence, 0) == 0)
    {
        // The forge counts the header against the capacity too; an empty body may still fit behind it.
        if (notify->atom.size >= sizeof (LV2_Atom_Sequence_Body))
        {
            notify->atom = { sizeof (LV2_Atom_Sequence_Body), forge.Sequence };
            notify->body = { 0, 0 };
        }

        return;
    }

    // A size restored with the state, or asked for by a UI that opens, is reported.
    const auto size = sizedProcessor != nullptr ? sizedProcessor->GetEditorSize() : 0;

    // Room for one message, so that no event goes out without its body.
    constexpr uint32_t messageRoom = 128;

    if ((asked || size != reportedEditorSize) && forge.size - forge.offset >= messageRoom)
    {
        lv2_atom_forge_frame_time (&forge, 0);

        if (sizeMessages.writeSet (forge, size))
            reportedEditorSize = size;
    }

    lv2_atom_forge_pop (&forge, &sequence);
}

LV2_State_Status Lv2Instance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (store == nullptr || stateKey == 0 || chunkType == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    // A host may save before it runs the next block, e.g. with its transport stopped.
    controls.applyUnseenValuesForSave();
    juce::MemoryBlock document;
    processor->getStateInformation (document);

    return store (handle, stateKey, document.getData(), document.getSize(), chunkType,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Instance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (retrieve == nullptr || stateKey == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* data = retrieve (handle, stateKey, &size, &type, &flags);

    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;

    if (type != chunkType || size > (size_t) std::numeric_limits<int>::max())
        return LV2_STATE_ERR_BAD_TYPE;

    processor->setStateInformation (data, (int) size);
    // How the ports and the restored settings are reconciled: see Lv2ControlInputs.
    controls.adoptAfterRestore();
    return LV2_STATE_SUCCESS;
}

} // namespace quorvel::lv2
