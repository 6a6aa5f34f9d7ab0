// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using Set = juce::AudioChannelSet;

// The host sees parameters by index, so order, IDs, names, default texts and normalised values are
// fixed here.
TEST (Processor, ListsItsSixParametersInHostOrder)
{
    TranzelAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    struct Expected
    {
        const char* id;
        const char* name;
        const char* text;
        float value;
    };

    const Expected expected[] = {
        { "toms", "To Mid-Side", "Off", 0.0f },
        { "fromms", "From Mid-Side", "Off", 0.0f },
        { "todelta", "To Sample Delta", "Off", 0.0f },
        { "fromdelt", "From Sample Delta", "Off", 0.0f },
        { "clamplev", "Soft-clamp Level", "+10 dB", 0.5f },
        { "highpass", "DC Remover", "10.0 Hz", 0.5f },
    };

    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int i = 0; i < parameters.size(); ++i)
    {
        // The cast is needed for parameter IDs. ASSERT_NE ends the test if a parameter has none.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected[i].id);
        // A limit of 100 characters keeps names from being shortened.
        EXPECT_EQ (parameter->getName (100), expected[i].name);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected[i].text);
        // The four switches default to 0. Level and DC remover default to 0.5, shown as +10 dB and
        // 10.0 Hz.
        EXPECT_EQ (parameter->getValue(), expected[i].value);
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    EXPECT_EQ (parameters[0], processor.toMidSide);
    EXPECT_EQ (parameters[5], processor.dcRemover);
    EXPECT_EQ (processor.softClampLevel->translation, juce::AudioParameterFloatQuorvel::SignedLevel);
    EXPECT_EQ (processor.dcRemover->translation, juce::AudioParameterFloatQuorvel::Frequency);
    // The level's normalised 0.5 maps to 10.
    EXPECT_FLOAT_EQ (processor.softClampLevel->GetMappedValue(), 10.0f);
}

// Only mono or stereo with matching input and output is accepted. Disabled buses and wider sets
// are refused.
TEST (Processor, AcceptsMonoAndStereoWithEqualInputAndOutput)
{
    struct LayoutCase
    {
        Set input;
        Set output;
        bool accepted;
    };

    const LayoutCase cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    TranzelAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    // One bus on each side, opening in stereo.
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, AnswersTheHostsSimpleQuestions)
{
    TranzelAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Quorvel Tranzel");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

// Any program index, even an invalid one, leaves index 0 and the parameter values set above
// untouched.
TEST (Processor, HasOneProgramNamedUntitledThatChangesNothing)
{
    TranzelAudioProcessor processor;
    processor.toMidSide->setValueNotifyingHost (1.0f);
    processor.dcRemover->setValueNotifyingHost (0.8f);

    EXPECT_EQ (processor.getNumPrograms(), 1);

    for (int index : { 0, 1, -1, 100 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (index), "Untitled");
        EXPECT_EQ (processor.toMidSide->get(), true);
        EXPECT_EQ (processor.dcRemover->get(), 0.8f);
    }

    // Renaming is ignored.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Untitled");
}

// Sets From Sample Delta on and feeds an impulse, so the left accumulator holds a value to watch.
TEST (Processor, PreparingAppliesANewRateAtTheNextBlockAndKeepsTheSignal)
{
    TranzelAudioProcessor processor;
    processor.fromSampleDelta->setValueNotifyingHost (1.0f);
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    processor.processBlock (buffer, midi);
    const double b0At48k = processor.getDcFilter().b0;
    const double sum = processor.getAccumulatorLeft();

    processor.setRateAndBufferSizeDetails (44100.0, 64);
    processor.prepareToPlay (44100.0, 64);
    // prepareToPlay changes neither the accumulator nor, until the next block, the filter.
    EXPECT_EQ (processor.getAccumulatorLeft(), sum);

    buffer.clear();
    processor.processBlock (buffer, midi);
    // After the silent block the filter uses 44100 Hz: b0 = 2 * 44100 / (2 * 44100 + 10 * 2pi),
    // with 2pi as a float. Silent input adds nothing to the accumulator.
    EXPECT_NEAR (processor.getDcFilter().b0, 88200.0 / (88200.0 + 10.0 * (double) 6.283186f), 1e-9);
    EXPECT_NE (processor.getDcFilter().b0, b0At48k);
    EXPECT_EQ (processor.getAccumulatorLeft(), sum);
}

// What a holder that takes the default layout as it is (the Standalone application) asks for.
TEST (Processor, AFreshInstanceOpensAStereoInputAndOutput)
{
    // Created through the plug-in's factory function, as a host would.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    EXPECT_EQ (processor->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor->getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabledByDefault());
}
