// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HostedPlugin.h"
#include "ProcessorRender.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant", "-Wextra-semi")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel::host;

namespace
{
/** What the VST3 client must report as a parameter's ID: the 32-bit string hash of the string ID
        (h = 31 h + code point, wrapping), with the top bit cleared. */
juce::uint32 hashedParameterId (const juce::String& id)
{
    juce::uint32 hash = 0;

    for (auto character = id.getCharPointer(); ! character.isEmpty();)
        hash = 31u * hash + (juce::uint32) character.getAndAdvance();

    return hash & 0x7fffffffu;
}

/** JUCE's host hashes the four 32-bit words of the component's class ID into the description's uniqueId. */
int hashOfClassId (const std::array<juce::uint32, 4>& words)
{
    juce::uint32 hash = 0;

    for (const auto word : words)
        hash = 31u * hash + word;

    return (int) hash;
}

struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* text;
};

/** Finds the VST3 component inside a hosted instance. */
struct ComponentFinder final : public juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }

    Steinberg::Vst::IComponent* component = nullptr;
};
} // namespace

class Vst3Host : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = HostedPlugin::loadVst3();
        ASSERT_TRUE (plugin->wasFound()) << plugin->getError().toStdString();
        instance = plugin->createInstance();
        ASSERT_NE (instance, nullptr) << plugin->getError().toStdString();
    }

    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (Vst3Host, DescribesTheBundleWithItsVersionCategoryAndClassId)
{
    const auto& description = plugin->getDescription();
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.version, QUORVEL_EXPECTED_VERSION);
    EXPECT_EQ (description.category, "Fx|Tools");

    // Component class ID ABCDEF01-9182FAEB-'Qrvl'-'Qtrz', as JUCE's client derives it from the two codes.
    EXPECT_EQ (description.uniqueId, hashOfClassId ({ 0xABCDEF01u, 0x9182FAEBu, 0x5172766Cu, 0x5174727Au }));
}

TEST_F (Vst3Host, ListsTheSixParametersInOrderWithHashedIdsNamesAndTexts)
{
    const ExpectedParameter expected[] = {
        { "toms", "To Mid-Side", "Off" },
        { "fromms", "From Mid-Side", "Off" },
        { "todelta", "To Sample Delta", "Off" },
        { "fromdelt", "From Sample Delta", "Off" },
        { "clamplev", "Soft-clamp Level", "+10 dB" },
        { "highpass", "DC Remover", "10.0 Hz" },
    };

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), 6);

    for (int index = 0; index < 6; ++index)
    {
        const auto& want = expected[index];
        SCOPED_TRACE (want.id);
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getName (100), want.name);
        EXPECT_EQ (parameter->getParameterID(), juce::String (hashedParameterId (want.id)));
        EXPECT_EQ (parameter->getCurrentValueAsText(), want.text);
    }

    for (int index = 0; index < 4; ++index)
        EXPECT_EQ (parameters[index]->getText (1.0f, 100), "On");

    EXPECT_EQ (parameters[4]->getText (0.0f, 100), "-10 dB");
    EXPECT_EQ (parameters[5]->getText (1.0f, 100), "100 Hz");
}

TEST_F (Vst3Host, HasNoBypassParameterOfItsOwnOnlyTheOneTheFormatRequires)
{
    // The processor offers none, so JUCE's client adds VST3's mandatory bypass ('byps') after the six.
    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), 7);
    EXPECT_EQ (instance->getBypassParameter(), parameters[6]);

    auto* bypass = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[6]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterID(), juce::String (0x62797073u));
}

TEST_F (Vst3Host, AcceptsMonoAndStereoAndRefusesOtherLayouts)
{
    struct LayoutCase
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };

    const LayoutCase cases[] = {
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& layoutCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (layoutCase.input);
        layout.outputBuses.add (layoutCase.output);

        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), layoutCase.accepted)
            << layoutCase.input.getDescription() << " in, " << layoutCase.output.getDescription() << " out";
    }
}

TEST_F (Vst3Host, ExportsOneProgramNamedUntitled)
{
    // JUCE's host lists programs only through a program-change parameter, which its client adds only
    // for two programs or more; the program list itself is read from the plug-in's unit information.
    ComponentFinder finder;
    instance->getExtensions (finder);
    ASSERT_NE (finder.component, nullptr);

    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
    ASSERT_EQ (finder.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&unitInfo)), Steinberg::kResultOk);
    ASSERT_NE (unitInfo, nullptr);

    EXPECT_EQ (unitInfo->getProgramListCount(), 1);

    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (unitInfo->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (unitInfo->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Untitled");

    unitInfo->release();
    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (Vst3Host, AutomationWithTheEditorClosedReachesTheFilterAtTheNextBlock)
{
    // Two instances summing the same constant; only one of them has its DC Remover automated.
    auto automated = plugin->createInstance();
    ASSERT_NE (automated, nullptr);
    juce::AudioPluginInstance* const instances[] = { instance.get(), automated.get() };

    for (auto* each : instances)
    {
        each->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        each->prepareToPlay (sampleRate, maximumBlockSize);
        findParameter (*each, "From Sample Delta")->setValueNotifyingHost (1.0f);
    }

    juce::AudioBuffer<float> buffers[2] { { 2, 256 }, { 2, 256 } };
    juce::MidiBuffer midi;

    const auto processBoth = [&]
    {
        for (size_t i = 0; i < 2; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (buffers[i].getWritePointer (channel), 0.002f, 256);

            instances[i]->processBlock (buffers[i], midi);
        }
    };

    processBoth();
    processBoth();
    ASSERT_EQ (buffers[0].getSample (0, 255), buffers[1].getSample (0, 255));

    findParameter (*automated, "DC Remover")->setValueNotifyingHost (1.0f);
    processBoth();

    // 100 Hz instead of 10 Hz takes the constant away faster from the block's first frame on.
    EXPECT_LT (std::abs (buffers[1].getSample (0, 0)), std::abs (buffers[0].getSample (0, 0)));
    EXPECT_LT (std::abs (buffers[1].getSample (1, 255)), std::abs (buffers[0].getSample (1, 255)));

    for (auto* each : instances)
        each->releaseResources();
}
