// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../GuiTestHelpers.h"
#include "HostedPlugin.h"
#include "ProcessorRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace quorvel::host;

namespace
{
/** Sets the six parameters of an LV2 that JUCE's hosting loaded to the given port values. JUCE's host
    maps a control port's range linearly onto 0 to 1, so each value is set through the normalised value
    whose port value is exactly the one given. */
bool applyPortValues (juce::AudioProcessor& processor, const PortValues& values)
{
    for (size_t index = 0; index < values.size(); ++index)
    {
        auto* parameter = findParameter (processor, parameterNames[index]);

        if (parameter == nullptr)
            return false;

        if (parameter->isBoolean())
        {
            parameter->setValue (values[index]);
            continue;
        }

        // The host shows a control port's plain value: its ends are the range.
        const juce::NormalisableRange<float> range (parameter->getText (0.0f, 100).getFloatValue(),
                                                    parameter->getText (1.0f, 100).getFloatValue());
        float normalised = range.convertTo0to1 (values[index]);

        for (int step = 0; step < 16 && range.convertFrom0to1 (normalised) < values[index]; ++step)
            normalised = std::nextafter (normalised, 1.0f);

        for (int step = 0; step < 16 && range.convertFrom0to1 (normalised) > values[index]; ++step)
            normalised = std::nextafter (normalised, 0.0f);

        parameter->setValue (normalised);
    }

    return true;
}

enum class Format
{
    vst3,
    lv2
};

const char* formatName (Format format) noexcept
{
    return format == Format::vst3 ? "Vst3" : "Lv2";
}

// Names the format in test names and in the test list that ctest reads.
void PrintTo (Format format, std::ostream* stream)
{
    *stream << formatName (format);
}
} // namespace

/* What every format built on Linux carries the same way: the name, the audio and the saved state. */
class HostedFormat : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        plugin = GetParam() == Format::vst3 ? HostedPlugin::loadVst3() : HostedPlugin::loadLv2();
        ASSERT_TRUE (plugin->wasFound()) << plugin->getError().toStdString();
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        auto instance = plugin->createInstance();
        EXPECT_NE (instance, nullptr) << plugin->getError().toStdString();
        return instance;
    }

    std::unique_ptr<HostedPlugin> plugin;
};

TEST_P (HostedFormat, NamesThePlugInAndReportsNoLatencyTailOrMidi)
{
    EXPECT_EQ (plugin->getDescription().name, "Quorvel Tranzel");
    EXPECT_EQ (plugin->getDescription().manufacturerName, "Quorvel");
    EXPECT_FALSE (plugin->getDescription().isInstrument);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Quorvel Tranzel");
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
}

TEST_P (HostedFormat, ToMidSideSwitchedOnThroughTheHostGivesSumAndDifference)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    prepareStereo (*instance);

    auto* toMidSide = findParameter (*instance, "To Mid-Side");
    ASSERT_NE (toMidSide, nullptr);
    toMidSide->setValue (1.0f);

    const auto input = makeInput();
    StereoSignal expected = input;

    for (size_t frame = 0; frame < input.left.size(); ++frame)
    {
        expected.left[frame] = input.left[frame] + input.right[frame];
        expected.right[frame] = input.right[frame] - input.left[frame];
    }

    EXPECT_EQ (firstDifference (renderStereo (*instance, input), expected), -1);
}

TEST_P (HostedFormat, EverySwitchCombinationMatchesTheProcessorClassBitForBit)
{
    const auto reference = readReference (QUORVEL_REFERENCE_FILE);
    ASSERT_EQ (reference.size(), (size_t) numCases) << "missing or short " << QUORVEL_REFERENCE_FILE
                                                    << ": the test host.RenderReference writes it";

    // The LV2's control ports are in the parameters' units, which JUCE's host maps linearly.
    const auto portValues = readPortValues (QUORVEL_REFERENCE_PORTS_FILE);

    if (GetParam() == Format::lv2)
    {
        ASSERT_EQ (portValues.size(), (size_t) numCases) << "missing or short " << QUORVEL_REFERENCE_PORTS_FILE
                                                         << ": the test host.RenderReference writes it";
    }

    const auto input = makeInput();
    // All switches off at the default knobs passes the input through untouched.
    EXPECT_EQ (firstDifference (reference[0], input), -1);

    for (int index = 0; index < numCases; ++index)
    {
        SCOPED_TRACE ("case " + std::to_string (index));
        auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        prepareStereo (*instance);

        const bool applied = GetParam() == Format::lv2 ? applyPortValues (*instance, portValues[(size_t) index])
                                                       : applyParameterValues (*instance, makeCase (index));
        ASSERT_TRUE (applied);

        EXPECT_EQ (firstDifference (renderStereo (*instance, input), reference[(size_t) index]), -1);
    }
}

TEST_P (HostedFormat, StateSavedThroughTheHostRestoresIntoASecondInstanceExactly)
{
    // Values that the settings document's four decimals hold exactly.
    const ParameterValues saved { 1.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.75f };
    const auto input = makeInput();

    auto source = createInstance();
    ASSERT_NE (source, nullptr);
    prepareStereo (*source);
    ASSERT_TRUE (applyParameterValues (*source, saved));
    renderStereo (*source, input);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    // The restored values are the ones the audio runs on, not only the ones the host shows.
    auto configured = createInstance();
    ASSERT_NE (configured, nullptr);
    prepareStereo (*configured);
    ASSERT_TRUE (applyParameterValues (*configured, saved));

    EXPECT_EQ (firstDifference (renderStereo (*restored, input), renderStereo (*configured, input)), -1);

    // The restore announces its values, so the host shows them too: JUCE's VST3 client reads them back
    // at once, its LV2 client sends them to the host from the next processed block on.
    for (size_t index = 0; index < saved.size(); ++index)
    {
        auto* parameter = findParameter (*restored, parameterNames[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getValue(), saved[index]) << parameterNames[index];
    }
}

TEST_P (HostedFormat, EditorTakesTheHostsScale)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // The host's editor window embeds the plug-in's own window once it is on screen.
    editor->addToDesktop (0);
    editor->setVisible (true);

    // JUCE's host passes a scale on as the format's own: VST3's content scale factor, LV2's ui:scaleFactor.
    for (const float scale : { 1.0f, 1.5f, 2.0f, 1.0f })
    {
        SCOPED_TRACE (scale);
        editor->setScaleFactor (scale);
        const juce::Rectangle<int> expected (juce::roundToInt (370.0f * scale), juce::roundToInt (270.0f * scale));

        EXPECT_TRUE (GuiTestHelpers::dispatchMessagesUntil ([&]
                                                            { return editor->getLocalBounds() == expected; }))
            << editor->getWidth() << " x " << editor->getHeight();
    }

    editor.reset();
}

namespace
{
/** A host's play head that reports whatever the test sets for the next block. */
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (time);
        return info;
    }

    bool playing = false;
    juce::int64 time = 0;
};

constexpr int transportBlockSize = 512;

void prepareForBlocks (juce::AudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, transportBlockSize);
    processor.prepareToPlay (sampleRate, transportBlockSize);
}

/** Block `index` of a signal with DC on both channels, so that running sums build up; or silence. */
std::vector<float> processBlockOf (juce::AudioProcessor& processor, int index, bool silent)
{
    juce::AudioBuffer<float> buffer (2, transportBlockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < transportBlockSize; ++i)
    {
        const float phase = 0.01f * (float) (index * transportBlockSize + i);
        buffer.setSample (0, i, silent ? 0.0f : 0.5f + 0.2f * std::sin (phase));
        buffer.setSample (1, i, silent ? 0.0f : -0.3f + 0.2f * std::cos (phase));
    }

    processor.processBlock (buffer, midi);
    std::vector<float> output (buffer.getReadPointer (0), buffer.getReadPointer (0) + transportBlockSize);
    output.insert (output.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + transportBlockSize);
    return output;
}
} // namespace

// The host's transport reaches the plug-in through the format's own play head (VST3's process context,
// LV2's time:Position), and the delta paths start from silence when playback starts or the play head
// jumps: a block then sounds exactly as in an instance that heard only silence before it, whose level ramp
// ran the same course. Playing on, or live input while stopped, keeps the memory.
TEST_P (HostedFormat, PlaybackStartsAndLocatesClearTheDeltaMemory)
{
    struct Block
    {
        bool playing;
        juce::int64 time;
        bool clears;
    };

    const Block blocks[] = { { false, 0, false }, { false, 0, false }, { true, 0, true }, { true, 512, false }, { true, 1024, false }, { true, 96000, true }, { true, 96512, false } };
    const ParameterValues fromSampleDelta { 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f };

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    prepareForBlocks (*instance);
    ASSERT_TRUE (applyParameterValues (*instance, fromSampleDelta));
    ScriptedPlayHead playHead;
    instance->setPlayHead (&playHead);

    for (int index = 0; index < (int) std::size (blocks); ++index)
    {
        SCOPED_TRACE ("block " + std::to_string (index));
        playHead.playing = blocks[index].playing;
        playHead.time = blocks[index].time;
        const auto output = processBlockOf (*instance, index, false);

        if (index == 0)
            continue;

        auto silentBefore = createInstance();
        ASSERT_NE (silentBefore, nullptr);
        prepareForBlocks (*silentBefore);
        ASSERT_TRUE (applyParameterValues (*silentBefore, fromSampleDelta));

        for (int before = 0; before < index; ++before)
            processBlockOf (*silentBefore, before, true);

        const bool sameAsCleared = output == processBlockOf (*silentBefore, index, false);
        EXPECT_EQ (sameAsCleared, blocks[index].clears);
    }

    instance->setPlayHead (nullptr);
}

// The host's bypass (VST3's bypass parameter, LV2's "enabled" port) fades to the input over 10 ms, and
// back to the effect when the host stops bypassing. The effect runs on meanwhile, so it comes back
// with what it gives now.
TEST_P (HostedFormat, TheHostsBypassFadesToTheInputAndBack)
{
    constexpr int fadeFrames = 480; // 10 ms at 48 kHz
    constexpr int bypassOn = 2, bypassOff = 6, numBlocks = 10;
    const ParameterValues toMidSide { 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f };

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    // Prepared first: JUCE's LV2 host makes a new instance at every prepareToPlay.
    prepareForBlocks (*instance);
    ASSERT_TRUE (applyParameterValues (*instance, toMidSide));
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    juce::AudioBuffer<float> buffer (2, transportBlockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        SCOPED_TRACE ("block " + std::to_string (block));
        bypass->setValue (block >= bypassOn && block < bypassOff ? 1.0f : 0.0f);

        for (int i = 0; i < transportBlockSize; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, inputSample (channel, block * transportBlockSize + i));

        const auto input = buffer;
        instance->processBlock (buffer, midi);
        const bool changed = block == bypassOn || block == bypassOff;
        const bool bypassed = block >= bypassOn && block < bypassOff;

        for (int i = 0; i < transportBlockSize; ++i)
        {
            const float l = input.getSample (0, i), r = input.getSample (1, i);
            const float wetLeft = l + r, wetRight = r - l;
            const float left = buffer.getSample (0, i), right = buffer.getSample (1, i);

            if (changed && i < fadeFrames - 1)
            {
                // Inside the fade each output lies between the effect's and the input.
                EXPECT_LE (left, std::max (l, wetLeft) + 1e-6f) << "frame " << i;
                EXPECT_GE (left, std::min (l, wetLeft) - 1e-6f) << "frame " << i;
                EXPECT_LE (right, std::max (r, wetRight) + 1e-6f) << "frame " << i;
                EXPECT_GE (right, std::min (r, wetRight) - 1e-6f) << "frame " << i;
            }
            else
            {
                ASSERT_EQ (left, bypassed ? l : wetLeft) << "frame " << i;
                ASSERT_EQ (right, bypassed ? r : wetRight) << "frame " << i;
            }
        }

        // Half-way through the fade the output has not yet arrived where it goes.
        if (changed)
        {
            const float l = input.getSample (0, fadeFrames / 2), r = input.getSample (1, fadeFrames / 2);
            EXPECT_NE (buffer.getSample (0, fadeFrames / 2), bypassed ? l : l + r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugIn, HostedFormat, testing::Values (Format::vst3, Format::lv2),
                          [] (const testing::TestParamInfo<Format>& test)
                          { return std::string (formatName (test.param)); });
