// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2Instance.h"

#include "Lv2HostFeatures.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
