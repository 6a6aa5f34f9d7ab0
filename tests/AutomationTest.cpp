// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Hosts automate with no editor open, and an offline bounce must sound like playback: a change of
// either float parameter reaches the audio at the next block, by whatever route it arrives.
namespace
{
using Write = std::function<void (juce::AudioProcessorParameter&, float)>;

struct Route
{
    const char* name;
    Write write;
};

const Route routes[] = {
    { "setValueNotifyingHost", [] (juce::AudioProcessorParameter& p, float v)
      { p.setValueNotifyingHost (v); } },
    { "setValue", [] (juce::AudioProcessorParameter& p, float v)
      { p.setValue (v); } },
};

void processFrames (TranzelAudioProcessor& processor, int numFrames, float value = 0.25f)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numFrames);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

/** A processor at 48 kHz with From Sample Delta on, past its start-up ramp. */
std::unique_ptr<TranzelAudioProcessor> settledProcessor()
{
    auto processor = std::make_unique<TranzelAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->fromSampleDelta->setValueNotifyingHost (1.0f);
    processFrames (*processor, 1024);
    return processor;
}
} // namespace

TEST (Automation, LevelReachesEveryNewValueWithin10Milliseconds)
{
    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.name);
        auto processor = settledProcessor();
        ASSERT_EQ (processor->getCurrentLevel(), 10.0);

        // Up to +30 dB, then down to -10 dB: each distance is covered in 480 frames at 48 kHz.
        for (const auto& [normalised, level] : { std::pair { 1.0f, 30.0 }, std::pair { 0.0f, -10.0 } })
        {
            const double start = processor->getCurrentLevel();
            route.write (*processor->softClampLevel, normalised);
            processFrames (*processor, 240);
            EXPECT_NEAR (processor->getCurrentLevel(), (start + level) / 2.0, 1e-9) << "half way after 5 ms";
            processFrames (*processor, 240);
            EXPECT_NEAR (processor->getCurrentLevel(), level, 1e-9) << "arrived after 10 ms";
        }
    }
}

TEST (Automation, CutOffChangesTheFilterAtTheNextBlock)
{
    TranzelAudioProcessor at100Hz;
    at100Hz.setRateAndBufferSizeDetails (48000.0, 512);
    at100Hz.dcRemover->setValueNotifyingHost (1.0f);
    processFrames (at100Hz, 1);

    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.name);
        auto processor = settledProcessor();
        ASSERT_NE (processor->getDcFilter().b0, at100Hz.getDcFilter().b0);

        route.write (*processor->dcRemover, 1.0f);
        processFrames (*processor, 1);
        EXPECT_EQ (processor->getDcFilter().b0, at100Hz.getDcFilter().b0);
        EXPECT_EQ (processor->getDcFilter().a1, at100Hz.getDcFilter().a1);
    }
}

TEST (Automation, SwitchesTakeEffectAtTheNextFrameWithoutARecalculation)
{
    auto processor = settledProcessor();
    const double step = processor->getLevelStep();

    static_cast<juce::AudioProcessorParameter*> (processor->fromSampleDelta)->setValue (0.0f);
    static_cast<juce::AudioProcessorParameter*> (processor->toMidSide)->setValue (1.0f);
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, 0.5f);
    buffer.setSample (1, 0, 0.25f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 0), 0.75f);
    EXPECT_EQ (buffer.getSample (1, 0), -0.25f);
    EXPECT_EQ (processor->getLevelStep(), step);
}

TEST (Automation, TheEditorsRecalculationsLeaveTheAudioAsItIs)
{
    // The same level automation, once as with the window closed and once with a recalculation every
    // 33 ms block and in between, as the open window's ticks ask for: the audio is the same to the bit.
    const auto render = [] (bool withTicks)
    {
        TranzelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.fromSampleDelta->setValueNotifyingHost (1.0f);
        std::vector<float> output;

        for (int block = 0; block < 40; ++block)
        {
            if (block % 7 == 3)
                static_cast<juce::AudioProcessorParameter*> (processor.softClampLevel)->setValue ((float) (block % 5) / 4.0f);

            if (withTicks && block % 2 == 1)
                processor.RequestPreCalculate();

            juce::AudioBuffer<float> buffer (2, 100);
            for (int i = 0; i < 100; ++i)
            {
                buffer.setSample (0, i, (float) std::sin (0.05 * (block * 100 + i)) * 9.0f);
                buffer.setSample (1, i, (float) std::cos (0.03 * (block * 100 + i)) * 9.0f);
            }

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 100);
            output.insert (output.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 100);
        }

        return output;
    };

    EXPECT_EQ (render (true), render (false));
}

namespace
{
/** A play head whose host writes Soft-clamp Level while the block is being set up, after the processor
    has checked its parameters for changes: as a host thread writing between the check and the audio. */
class WritingPlayHead final : public juce::AudioPlayHead
{
public:
    explicit WritingPlayHead (std::function<void()> writeIn)
        : write (std::move (writeIn))
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (write != nullptr)
            write();

        return {};
    }

    std::function<void()> write;
};
} // namespace

TEST (Automation, ALevelWrittenDuringABlockRampsFromTheNextBlockAtItsOwnSpeed)
{
    // The block that is already under way keeps ramping towards the level its speed was set for; the new
    // level is taken, with its own speed, at the next block. Writing it just after the block gives the same audio.
    const auto render = [] (bool duringTheBlock)
    {
        auto processor = settledProcessor();
        processor->softClampLevel->setValueNotifyingHost (0.0f);
        processFrames (*processor, 100, 0.9f);

        bool written = false;
        WritingPlayHead playHead ([&]
                                  {
                                      if (duringTheBlock && ! written)
                                          static_cast<juce::AudioProcessorParameter*> (processor->softClampLevel)->setValue (1.0f);
                                      written = true; });
        processor->setPlayHead (&playHead);

        std::vector<float> output;

        for (int block = 0; block < 8; ++block)
        {
            if (block == 1 && ! duringTheBlock)
                static_cast<juce::AudioProcessorParameter*> (processor->softClampLevel)->setValue (1.0f);

            juce::AudioBuffer<float> buffer (2, 100);
            for (int i = 0; i < 100; ++i)
            {
                buffer.setSample (0, i, (float) std::sin (0.05 * (block * 100 + i)) * 9.0f);
                buffer.setSample (1, i, 0.9f);
            }

            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 100);
            output.insert (output.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 100);
        }

        processor->setPlayHead (nullptr);
        return output;
    };

    EXPECT_EQ (render (true), render (false));
}
