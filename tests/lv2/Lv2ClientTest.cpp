// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2TestInstance.h"
#include "lv2/Lv2ParameterPort.h"
#include "tests/host/ReferenceSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace quorvel::lv2test;
using namespace quorvel::host;
using quorvel::lv2::Lv2ParameterPort;

namespace
{
const char* const parameterSymbols[] = { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass" };

/** Runs the input through the instance in the shared block sizes, in place as many hosts run plug-ins. */
StereoSignal render (Lv2TestInstance& instance, const StereoSignal& input)
{
    StereoSignal output = input;
    size_t start = 0;

    for (const int blockSize : blockSizes)
    {
        float* left = output.left.data() + start;
        float* right = output.right.data() + start;
        instance.runBlock (left, right, left, right, (std::uint32_t) blockSize);
        start += (size_t) blockSize;
    }

    return output;
}

/** The processor's own parameters, for the units of normalised values and for reading documents. */
class ParameterUnits
{
public:
    ParameterUnits()
        : processor (createPluginFilter())
    {
    }

    /** The port value that stands for a parameter's normalised value. */
    float toUnits (size_t index, float normalised) const
    {
        return Lv2ParameterPort (*processor->getParameters()[(int) index]).toUnits (normalised);
    }

    /** Sets the instance's six control ports to a case's normalised values. */
    void setPorts (Lv2TestInstance& instance, const ParameterValues& values) const
    {
        for (size_t index = 0; index < values.size(); ++index)
            instance.control (quorvel::lv2::parameterPort ((std::uint32_t) index)) = toUnits (index, values[index]);
    }

private:
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> processor;
};

/** The settings document in a saved state's bytes, or null. */
std::unique_ptr<juce::XmlElement> documentOf (const std::vector<char>& bytes)
{
    return juce::AudioProcessor::getXmlFromBinary (bytes.data(), (int) bytes.size());
}

constexpr const char* stateKey = QUORVEL_LV2_URI "#settings";
} // namespace

class Lv2Client : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.getPlugin(), nullptr) << "no <" << QUORVEL_LV2_URI << "> in " << QUORVEL_LV2_BUNDLE;
    }

    /** The state that an instance saves after a block with its ports set to `values`. */
    std::map<std::string, Lv2TestInstance::Property> stateWith (const ParameterValues& values)
    {
        Lv2TestInstance source (host);
        EXPECT_TRUE (source.isValid());
        units.setPorts (source, values);
        float left = 0.0f, right = 0.0f;
        source.runBlock (&left, &right, &left, &right, 1);
        return source.saveProperties();
    }

    Lv2TestHost host { QUORVEL_LV2_BUNDLE, QUORVEL_LV2_URI };
    ParameterUnits units;
};

TEST_F (Lv2Client, PortsAreInTheirFixedOrderWithTheParameterIdsAsSymbols)
{
    for (std::uint32_t index = 0; index < quorvel::lv2::numParameterPorts; ++index)
        EXPECT_EQ (host.portIndex (parameterSymbols[index]), (int) quorvel::lv2::parameterPort (index)) << parameterSymbols[index];

    EXPECT_EQ (host.portIndex ("latency"), (int) quorvel::lv2::latencyPort);
    EXPECT_EQ (host.portIndex ("enabled"), (int) quorvel::lv2::enabledPort);
    EXPECT_EQ (host.portIndex ("control"), (int) quorvel::lv2::controlPort);
    EXPECT_EQ (lilv_plugin_get_num_ports (host.getPlugin()), quorvel::lv2::numPorts);
}

// Hosts pass what they have: nothing but the URID map, or the block length in any numeric type (one
// passes an Int 8 bytes long). Every instance must come up and process.
TEST_F (Lv2Client, InstantiatesAndRunsWithWhateverTheHostOffers)
{
    auto& urids = host.getUrids();
    const std::int32_t int32Length = 512;
    const std::int64_t int64Length = 512;
    const float floatLength = 512.0f;
    const double doubleLength = 512.0;
    const std::int32_t tinyLength = 16;
    const auto maxBlock = urids.idOf (LV2_BUF_SIZE__maxBlockLength);
    const auto option = [] (LV2_URID key, LV2_URID type, std::uint32_t size, const void* value)
    { return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, key, size, type, value }; };

    struct Offered
    {
        const char* what;
        Lv2TestInstance::Offer offer;
    };

    const Offered offers[] = {
        { "nothing at all", { false, {} } },
        { "only the URID map", { true, {} } },
        { "an Int of 4 bytes", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Int), 4, &int32Length) } } },
        { "an Int of 8 bytes", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Int), 8, &int64Length) } } },
        { "a Long", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Long), 8, &int64Length) } } },
        { "a Float", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Float), 4, &floatLength) } } },
        { "a Double", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Double), 8, &doubleLength) } } },
        { "a Double sample rate", { true, { option (urids.idOf (LV2_PARAMETERS__sampleRate), urids.idOf (LV2_ATOM__Double), 8, &doubleLength) } } },
        // A block longer than the host said runs in parts.
        { "a maximum shorter than the blocks", { true, { option (maxBlock, urids.idOf (LV2_ATOM__Int), 4, &tinyLength) } } },
    };

    const auto input = makeInput();
    ParameterValues toMidSide {};
    toMidSide[0] = 1.0f;
    toMidSide[4] = toMidSide[5] = 0.5f;
    StereoSignal expected = input;

    for (size_t frame = 0; frame < input.left.size(); ++frame)
    {
        expected.left[frame] = input.left[frame] + input.right[frame];
        expected.right[frame] = input.right[frame] - input.left[frame];
    }

    for (const auto& offered : offers)
    {
        SCOPED_TRACE (offered.what);
        Lv2TestInstance instance (host, offered.offer);
        ASSERT_TRUE (instance.isValid());
        units.setPorts (instance, toMidSide);
        EXPECT_EQ (firstDifference (render (instance, input), expected), -1);
        EXPECT_EQ (instance.control (quorvel::lv2::latencyPort), 0.0f);
    }
}

TEST_F (Lv2Client, EveryCaseSetThroughThePortsMatchesTheProcessorClassBitForBit)
{
    const auto reference = readReference (QUORVEL_REFERENCE_FILE);
    ASSERT_EQ (reference.size(), (size_t) numCases) << "missing or short " << QUORVEL_REFERENCE_FILE
                                                    << ": the test host.RenderReference writes it";
    const auto input = makeInput();

    for (int index = 0; index < numCases; ++index)
    {
        SCOPED_TRACE ("case " + std::to_string (index));
        Lv2TestInstance instance (host);
        ASSERT_TRUE (instance.isValid());
        units.setPorts (instance, makeCase (index));
        EXPECT_EQ (firstDifference (render (instance, input), reference[(size_t) index]), -1);
    }
}

TEST_F (Lv2Client, PortValuesReachTheProcessorAtTheNextBlockAndMoveIt)
{
    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());

    // A block of a constant frame (1, 0), longer than a switch's fade at any sample rate the test uses:
    // its first and its last output frame.
    constexpr std::uint32_t blockLength = 4096;
    std::vector<float> left (blockLength), right (blockLength);
    const auto runConstantBlock = [&]
    {
        std::fill (left.begin(), left.end(), 1.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        instance.runBlock (left.data(), right.data(), left.data(), right.data(), blockLength);
        return std::make_pair (std::make_pair (left.front(), right.front()), std::make_pair (left.back(), right.back()));
    };

    const auto off = runConstantBlock();
    EXPECT_EQ (off.first, std::make_pair (1.0f, 0.0f));
    EXPECT_EQ (off.second, std::make_pair (1.0f, 0.0f));

    // The next block starts to fade to the new setting at its first frame and ends on it.
    instance.control (quorvel::lv2::toMidSidePort) = 1.0f;
    const auto toMidSide = runConstantBlock();
    EXPECT_NE (toMidSide.first, std::make_pair (1.0f, 0.0f));
    EXPECT_EQ (toMidSide.second, std::make_pair (1.0f, -1.0f));

    // The plug-in never writes its own inputs.
    EXPECT_EQ (instance.control (quorvel::lv2::toMidSidePort), 1.0f);

    instance.control (quorvel::lv2::toMidSidePort) = 0.0f;
    instance.control (quorvel::lv2::fromMidSidePort) = 1.0f;
    const auto fromMidSide = runConstantBlock();
    EXPECT_NE (fromMidSide.first, std::make_pair (1.0f, -1.0f));
    EXPECT_EQ (fromMidSide.second, std::make_pair (-1.0f, 1.0f));
}

TEST_F (Lv2Client, HostsBypassPassesTheInputThrough)
{
    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());
    instance.control (quorvel::lv2::toMidSidePort) = 1.0f;
    instance.control (quorvel::lv2::enabledPort) = 0.0f;

    // However the bypass starts, a while later it is the input itself.
    std::vector<float> left (512), right (512);

    for (int block = 0; block < 20; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = quorvel::host::inputSample (0, block * 512 + (int) i);
            right[i] = quorvel::host::inputSample (1, block * 512 + (int) i);
        }

        instance.runBlock (left.data(), right.data(), left.data(), right.data(), 512);
    }

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], quorvel::host::inputSample (0, 19 * 512 + (int) i)) << i;
        ASSERT_EQ (right[i], quorvel::host::inputSample (1, 19 * 512 + (int) i)) << i;
    }
}

// The state is the settings document, byte for byte as the processor writes it, in one atom:Chunk.
TEST_F (Lv2Client, StateIsTheSettingsDocumentAndAgreesWithThePorts)
{
    const ParameterValues saved { 1.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.75f };
    const auto properties = stateWith (saved);
    ASSERT_EQ (properties.size(), 1u);
    ASSERT_EQ (properties.count (stateKey), 1u);
    const auto& property = properties.at (stateKey);
    EXPECT_EQ (property.type, LV2_ATOM__Chunk);
    ASSERT_GE (property.bytes.size(), 4u);
    EXPECT_EQ (std::memcmp (property.bytes.data(), "\x56\x43\x32\x21", 4), 0);

    const auto document = documentOf (property.bytes);
    ASSERT_NE (document, nullptr);

    for (size_t index = 0; index < saved.size(); ++index)
        EXPECT_FLOAT_EQ ((float) document->getDoubleAttribute (parameterSymbols[index], -1.0), saved[index]) << parameterSymbols[index];

    // Restored as lilv restores, the state and then the saved port values, the audio runs the settings.
    Lv2TestInstance restored (host);
    ASSERT_TRUE (restored.isValid());
    ASSERT_EQ (restored.restoreProperties (properties), 0);
    units.setPorts (restored, saved);
    Lv2TestInstance configured (host);
    units.setPorts (configured, saved);
    const auto input = makeInput();
    EXPECT_EQ (firstDifference (render (restored, input), render (configured, input)), -1);

    // The restored instance saves the same document again, carrying what it was given.
    const auto again = restored.saveProperties();
    ASSERT_EQ (again.count (stateKey), 1u);
    const auto documentAgain = documentOf (again.at (stateKey).bytes);
    ASSERT_NE (documentAgain, nullptr);
    documentAgain->setAttribute ("date_modified", document->getStringAttribute ("date_modified"));
    EXPECT_TRUE (documentAgain->isEquivalentTo (document.get(), false));

    // A port value that the host changes after the restore wins over the document; the ports it leaves
    // as they were keep the restored values.
    restored.control (quorvel::lv2::fromMidSidePort) = 1.0f;
    restored.control (quorvel::lv2::softClampLevelPort) = 30.0f;
    float left = 1.0f, right = 0.0f;
    restored.runBlock (&left, &right, &left, &right, 1);
    const auto changed = documentOf (restored.saveProperties().at (stateKey).bytes);
    ASSERT_NE (changed, nullptr);
    EXPECT_EQ (changed->getStringAttribute ("toms"), "1.0000");
    EXPECT_EQ (changed->getStringAttribute ("fromms"), "1.0000");
    EXPECT_EQ (changed->getStringAttribute ("clamplev"), "1.0000");
    EXPECT_EQ (changed->getStringAttribute ("highpass"), "0.7500");
}

// A host with its transport stopped runs no block between a change of a port and a save; the document it
// saves holds what the ports hold, and the next block runs as it would have without the save.
TEST_F (Lv2Client, ASaveBeforeTheNextBlockHoldsWhatThePortsHold)
{
    const ParameterValues saved { 1.0f, 1.0f, 0.0f, 1.0f, 0.25f, 0.75f };
    Lv2TestInstance source (host);
    ASSERT_TRUE (source.isValid());
    float left = 0.0f, right = 0.0f;
    source.runBlock (&left, &right, &left, &right, 1);
    units.setPorts (source, saved);

    const auto document = documentOf (source.saveProperties().at (stateKey).bytes);
    ASSERT_NE (document, nullptr);

    for (size_t index = 0; index < saved.size(); ++index)
        EXPECT_FLOAT_EQ ((float) document->getDoubleAttribute (parameterSymbols[index], -1.0), saved[index]) << parameterSymbols[index];

    // The save changed nothing that the audio hears: the same history without a save sounds the same.
    Lv2TestInstance unsaved (host);
    ASSERT_TRUE (unsaved.isValid());
    left = 0.0f, right = 0.0f;
    unsaved.runBlock (&left, &right, &left, &right, 1);
    units.setPorts (unsaved, saved);
    const auto input = makeInput();
    EXPECT_EQ (firstDifference (render (source, input), render (unsaved, input)), -1);
}

// A host that restores the ports and the state of one save gives each setting twice: exactly in the
// port, to four decimals in the document. The two agree, and the audio runs on the exact one.
TEST_F (Lv2Client, WhateverOrderTheHostRestoresInThePortsWin)
{
    const ParameterValues saved { 0.0f, 1.0f, 0.0f, 1.0f, 0.25f, 0.75f };
    ParameterValues reverted = saved;
    reverted[1] = 0.0f; // From Mid-Side back at its default
    const ParameterValues defaults { 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f };

    const auto properties = stateWith (saved);

    const struct
    {
        const char* order;
        bool portsBeforeState;
        const ParameterValues* portsAfterState[2];
        const ParameterValues& runs;
    } cases[] = {
        { "ports, then state", true, { nullptr, nullptr }, saved },
        { "state, then ports", false, { &saved, nullptr }, saved },
        { "state, ports, then a switch turned back to its default before any block", false, { &saved, &reverted }, reverted },
        { "state alone, the ports left at their defaults", false, { nullptr, nullptr }, defaults },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.order);
        Lv2TestInstance restored (host);
        ASSERT_TRUE (restored.isValid());

        if (testCase.portsBeforeState)
            units.setPorts (restored, saved);

        ASSERT_EQ (restored.restoreProperties (properties), 0);

        for (const auto* ports : testCase.portsAfterState)
            if (ports != nullptr)
                units.setPorts (restored, *ports);

        // Saved before any block, as a host with its transport stopped saves.
        const auto document = documentOf (restored.saveProperties().at (stateKey).bytes);
        ASSERT_NE (document, nullptr);

        for (size_t index = 0; index < testCase.runs.size(); ++index)
            EXPECT_FLOAT_EQ ((float) document->getDoubleAttribute (parameterSymbols[index], -1.0), testCase.runs[index]) << parameterSymbols[index];

        Lv2TestInstance configured (host);
        ASSERT_TRUE (configured.isValid());
        units.setPorts (configured, testCase.runs);
        const auto input = makeInput();
        EXPECT_EQ (firstDifference (render (restored, input), render (configured, input)), -1);
    }
}

TEST_F (Lv2Client, PortsRestoredWithTheStateKeepTheirExactValues)
{
    const auto setPorts = [] (Lv2TestInstance& instance)
    {
        instance.control (quorvel::lv2::fromSampleDeltaPort) = 1.0f;
        instance.control (quorvel::lv2::softClampLevelPort) = 3.3f;
        instance.control (quorvel::lv2::dcRemoverPort) = 75.25f;
    };

    Lv2TestInstance source (host);
    ASSERT_TRUE (source.isValid());
    setPorts (source);
    float left = 0.0f, right = 0.0f;
    source.runBlock (&left, &right, &left, &right, 1);
    const auto properties = source.saveProperties();

    // The ports take their values first, as when the host connects its restored controls, and then the state.
    Lv2TestInstance restored (host);
    ASSERT_TRUE (restored.isValid());
    setPorts (restored);
    ASSERT_EQ (restored.restoreProperties (properties), 0);

    Lv2TestInstance configured (host);
    ASSERT_TRUE (configured.isValid());
    setPorts (configured);
    const auto input = makeInput();
    EXPECT_EQ (firstDifference (render (restored, input), render (configured, input)), -1);
}

TEST_F (Lv2Client, StateRestoresTheSettingsDocumentByteForByteWithUnknownAttributes)
{
    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());
    auto properties = instance.saveProperties();
    ASSERT_EQ (properties.count (stateKey), 1u);
    auto document = documentOf (properties.at (stateKey).bytes);
    ASSERT_NE (document, nullptr);
    document->setAttribute ("clamplev", "0.2500");
    document->setAttribute ("zz_from_a_later_version", "kept");

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*document, bytes);
    properties.at (stateKey).bytes.assign (static_cast<const char*> (bytes.getData()), static_cast<const char*> (bytes.getData()) + bytes.getSize());
    ASSERT_EQ (instance.restoreProperties (properties), 0);
    // The host's saved port value, written back as hosts do.
    instance.control (quorvel::lv2::softClampLevelPort) = units.toUnits (4, 0.25f);

    const auto again = instance.saveProperties();
    auto savedAgain = documentOf (again.at (stateKey).bytes);
    ASSERT_NE (savedAgain, nullptr);
    savedAgain->setAttribute ("date_modified", document->getStringAttribute ("date_modified"));
    juce::MemoryBlock bytesAgain;
    juce::AudioProcessor::copyXmlToBinary (*savedAgain, bytesAgain);
    EXPECT_EQ (bytesAgain, bytes);
}

// The host's transport reaches the processor's play head in the blocks that carry a time:Position:
// playback that starts clears the delta memory, so that block sounds as after silence.
TEST_F (Lv2Client, APositionThatStartsPlaybackClearsTheDeltaMemory)
{
    const ParameterValues fromSampleDelta { 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f };
    constexpr std::uint32_t blockSize = 512;

    const auto blockOf = [&] (Lv2TestInstance& instance, int index, bool silent)
    {
        std::vector<float> left (blockSize), right (blockSize);

        for (std::uint32_t i = 0; i < blockSize; ++i)
        {
            left[i] = silent ? 0.0f : 0.5f + 0.1f * (float) ((index * 7 + (int) i) % 13);
            right[i] = silent ? 0.0f : -0.3f;
        }

        instance.runBlock (left.data(), right.data(), left.data(), right.data(), blockSize);
        left.insert (left.end(), right.begin(), right.end());
        return left;
    };

    struct Block
    {
        bool sendsPosition;
        bool playing;
        std::int64_t frame;
        bool clears;
    };

    const Block blocks[] = { { false, false, 0, false }, { true, false, 0, false }, { true, true, 0, true }, { false, false, 0, false }, { true, true, 1024, false } };

    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());
    units.setPorts (instance, fromSampleDelta);

    for (int index = 0; index < (int) std::size (blocks); ++index)
    {
        SCOPED_TRACE ("block " + std::to_string (index));

        if (blocks[index].sendsPosition)
            instance.sendPositionWithNextBlock (blocks[index].playing, blocks[index].frame);

        const auto output = blockOf (instance, index, false);

        if (index == 0)
            continue;

        Lv2TestInstance silentBefore (host);
        ASSERT_TRUE (silentBefore.isValid());
        units.setPorts (silentBefore, fromSampleDelta);

        for (int before = 0; before < index; ++before)
            blockOf (silentBefore, before, true);

        EXPECT_EQ (output == blockOf (silentBefore, index, false), blocks[index].clears);
    }
}
