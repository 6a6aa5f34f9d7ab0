// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CyclingTransport.h"
#include "GuiTestHelpers.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
/** Runs the message loop for a while, so that timers fire and components repaint. */
void pumpMessages (int milliseconds)
{
    GuiTestHelpers::dispatchMessagesUntil ([]
                                           { return false; },
                                           milliseconds);
}

const char* const parameterIDs[] = { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass" };

/** A settings document with the given normalised values and one attribute this system does not know. */
juce::MemoryBlock makeDocument (const std::vector<float>& values, int serial)
{
    juce::XmlElement element ("settings");

    for (size_t i = 0; i < values.size(); ++i)
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%.4f", (double) values[i]);
        element.setAttribute (parameterIDs[i], text);
    }

    element.setAttribute ("session", serial);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

/** Values with four decimals, as a document holds them; switches anywhere in 0 to 1. */
std::vector<float> randomValues (std::mt19937& random)
{
    std::uniform_int_distribution<int> tenThousandths (0, 10000);
    std::vector<float> values;

    for (size_t i = 0; i < std::size (parameterIDs); ++i)
        values.push_back ((float) tenThousandths (random) / 10000.0f);

    return values;
}

/** The element of a save, or a failure if the save is not a settings document with every parameter. */
std::unique_ptr<juce::XmlElement> parseSave (const juce::MemoryBlock& saved)
{
    auto element = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());

    if (element == nullptr || ! element->hasTagName ("settings"))
    {
        ADD_FAILURE() << "a save is not a settings document";
        return nullptr;
    }

    for (auto* id : parameterIDs)
    {
        const auto text = element->getStringAttribute (id);
        const auto value = text.getDoubleValue();

        if (text.length() != 6 || ! (value >= 0.0 && value <= 1.0))
        {
            ADD_FAILURE() << "a save holds \"" << text << "\" for " << id;
            return nullptr;
        }
    }

    return element;
}

// The parameter that the audio thread automates; every other one changes only on the message thread.
constexpr size_t automatedParameter = 4; // "clamplev"

/** Checks that a save holds, as the document writes them, the values of every parameter that only the
    message thread writes, and the session attribute carried from the last restore. */
void expectSaveHolds (const juce::MemoryBlock& saved, const std::vector<float>& values, int session)
{
    const auto element = parseSave (saved);

    if (element == nullptr)
        return;

    for (size_t i = 0; i < std::size (parameterIDs); ++i)
    {
        if (i == automatedParameter)
            continue;

        char expected[16];
        std::snprintf (expected, sizeof (expected), "%.4f", (double) values[i]);
        EXPECT_EQ (element->getStringAttribute (parameterIDs[i]), expected) << parameterIDs[i] << " in session " << session;
    }

    EXPECT_EQ (element->getStringAttribute ("session"), juce::String (session));
}

/** The host's audio thread: processes blocks until told to stop, optionally automating a parameter, with
    a transport that starts, plays, locates and loops. */
class AudioThread
{
public:
    explicit AudioThread (TranzelAudioProcessor& processorToUse)
        : processor (processorToUse)
    {
        processor.setPlayHead (&transport);
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();

        processor.setPlayHead (nullptr);
    }

    std::atomic<bool> automating { true };
    std::atomic<bool> automationStopped { false };
    std::atomic<long> blocksProcessed { 0 };
    std::atomic<long> nonFiniteSamples { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        long frame = 0;

        while (running)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, ++frame)
            {
                buffer.setSample (0, i, 0.5f * (float) std::sin ((double) frame * 0.01));
                buffer.setSample (1, i, 0.25f * (float) std::cos ((double) frame * 0.003));
            }

            processor.processBlock (buffer, midi);
            transport.Advance (buffer.getNumSamples());

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        ++nonFiniteSamples;

            // Host automation arrives on the audio thread and notifies the parameter's listeners there.
            if (automating)
                processor.softClampLevel->setValueNotifyingHost ((float) (frame % 1000) / 1000.0f);
            else
                automationStopped = true;

            ++blocksProcessed;
        }
    }

    TranzelAudioProcessor& processor;
    CyclingTransport transport;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace

// The audio thread processes continuously while the message thread restores, saves and moves every
// parameter and an open editor's timer ticks. Run in a ThreadSanitizer build, any data race fails it.
TEST (ThreadSafety, AudioRunsWhileTheMessageThreadRestoresSavesAndEdits)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    // The editor is not put on the desktop (a bare virtual display has no window manager); its timer
    // runs all the same, and it is painted into an image from time to time as a window would be.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);

    std::mt19937 random (20240305);
    std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);
    auto& parameters = processor.getParameters();

    {
        AudioThread audio (processor);

        for (int round = 0; round < 150; ++round)
        {
            const auto restoredValues = randomValues (random);
            const auto document = makeDocument (restoredValues, round);
            processor.setStateInformation (document.getData(), (int) document.getSize());

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            expectSaveHolds (saved, restoredValues, round);

            std::vector<float> movedValues;

            for (auto* parameter : parameters)
            {
                movedValues.push_back (anyValue (random));
                parameter->setValueNotifyingHost (movedValues.back());
            }

            processor.getStateInformation (saved);
            expectSaveHolds (saved, movedValues, round);

            pumpMessages (round % 10 == 0 ? 40 : 2);

            if (round % 10 == 5)
                editor->createComponentSnapshot (editor->getLocalBounds());
        }

        // The host stops automating; the last restore must then hold while audio and the editor run on.
        audio.automating = false;

        while (! audio.automationStopped)
            std::this_thread::yield();

        const auto finalValues = randomValues (random);
        const auto finalDocument = makeDocument (finalValues, -1);
        processor.setStateInformation (finalDocument.getData(), (int) finalDocument.getSize());
        pumpMessages (250);
        editor->createComponentSnapshot (editor->getLocalBounds());
        audio.stop();

        EXPECT_GT (audio.blocksProcessed.load(), 100);
        EXPECT_EQ (audio.nonFiniteSamples.load(), 0);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        if (const auto element = parseSave (saved))
        {
            for (size_t i = 0; i < std::size (parameterIDs); ++i)
            {
                char expected[16];
                std::snprintf (expected, sizeof (expected), "%.4f", (double) finalValues[i]);
                EXPECT_EQ (element->getStringAttribute (parameterIDs[i]), expected) << parameterIDs[i];
                EXPECT_FLOAT_EQ (parameters[(int) i]->getValue(), finalValues[i]) << parameterIDs[i];
            }

            EXPECT_EQ (element->getStringAttribute ("session"), "-1");
        }
    }

    // As a plug-in client closes its window: the processor hears of it before the editor goes.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
