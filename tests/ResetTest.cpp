// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Hosts reset a plug-in when the transport stops or jumps; what was playing before must not click
// into what plays after. Preparing and restoring are not stops and keep the signal as it is.
namespace
{
void processConstant (TranzelAudioProcessor& processor, int numFrames, float left, float right)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, numFrames);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, numFrames);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

/** A processor that has run both delta paths, so that every part of its signal memory holds something. */
std::unique_ptr<TranzelAudioProcessor> playedProcessor()
{
    auto processor = std::make_unique<TranzelAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->toSampleDelta->setValueNotifyingHost (1.0f);
    processConstant (*processor, 16, 0.9f, -0.6f);
    processor->toSampleDelta->setValueNotifyingHost (0.0f);
    processor->fromSampleDelta->setValueNotifyingHost (1.0f);
    processor->softClampLevel->setValueNotifyingHost (0.25f);
    processConstant (*processor, 1024, 0.5f, -0.25f);
    return processor;
}
} // namespace

TEST (Reset, ClearsTheSignalMemoryAndKeepsTheLevel)
{
    auto processor = playedProcessor();
    const double level = processor->getCurrentLevel();
    ASSERT_NE (processor->getAccumulatorLeft(), 0.0);

    processor->reset();

    const auto& filter = processor->getDcFilter();
    EXPECT_EQ (processor->getAccumulatorLeft(), 0.0);
    EXPECT_EQ (processor->getAccumulatorRight(), 0.0);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (filter.previousInput[channel], 0.0);
        EXPECT_EQ (filter.previousOutput[channel], 0.0);
    }
    EXPECT_EQ (processor->getCurrentLevel(), level);

    // To Sample Delta starts again from silence, as a fresh instance does: no jump from the old signal.
    processor->fromSampleDelta->setValueNotifyingHost (0.0f);
    processor->toSampleDelta->setValueNotifyingHost (1.0f);
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, 0.0f);
    buffer.setSample (1, 0, 0.0f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 0), 0.0f);
}

TEST (Reset, PreparingAndRestoringKeepTheSignalMemory)
{
    struct KeepCase
    {
        const char* name;
        std::function<void (TranzelAudioProcessor&)> action;
    };

    const KeepCase cases[] = {
        { "prepareToPlay", [] (TranzelAudioProcessor& p)
          { p.prepareToPlay (44100.0, 256); } },
        { "releaseResources", [] (TranzelAudioProcessor& p)
          { p.releaseResources(); } },
        { "setStateInformation", [] (TranzelAudioProcessor& p)
          {
              juce::MemoryBlock state;
              p.getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = playedProcessor();
        const double left = processor->getAccumulatorLeft();
        const double filterOutput = processor->getDcFilter().previousOutput[1];

        c.action (*processor);

        EXPECT_EQ (processor->getAccumulatorLeft(), left);
        EXPECT_EQ (processor->getDcFilter().previousOutput[1], filterOutput);
    }
}
