// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

// Hosts that adopt the user's locale (GTK hosts do) run the plug-in with a comma as the C library's
// decimal sign. Value texts, typed values and the settings document must not notice.

using Parameter = juce::AudioParameterFloatQuorvel;

namespace
{
/** Runs a test under the process locale de_DE.UTF-8 and restores the previous locale afterwards. */
class LocaleWithDecimalComma : public testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the previous locale's name in a std::string, because the text that setlocale
        // returns may be overwritten by the next setlocale call, which comes at once.
        previousLocale = std::setlocale (LC_ALL, nullptr);

        // A null result means the locale is not installed on this system; a missing locale fails
        // the test on Linux, where the project's setup script generates it, and skips it on other
        // systems.
        if (std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
        {
#if JUCE_LINUX
            FAIL() << "The locale de_DE.UTF-8 is missing: run scripts/install-deps.sh, which generates it.";
#else
            GTEST_SKIP() << "The locale de_DE.UTF-8 is not available here.";
#endif
        }

        // Proves that the locale took effect: "%.2f" of 3.25 gives "3,25" only under a decimal
        // comma, and with "3.25" every test below would pass whatever the code does.
        char text[16];
        std::snprintf (text, sizeof (text), "%.2f", 3.25);
        ASSERT_STREQ (text, "3,25") << "the locale does not write a decimal comma, so these tests would prove nothing";
    }

    void TearDown() override
    {
        // Puts the saved locale back so that later tests in the same process do not run with a
        // decimal comma.
        std::setlocale (LC_ALL, previousLocale.c_str());
    }

private:
    std::string previousLocale;
};

// One parameter's range, translation and unit, a normalised position x in 0..1, and the text
// expected at that position.
struct TextCase
{
    Parameter::ValueTranslation translation;
    float minimum;
    float maximum;
    const char* unit;
    float x;
    const char* expected;
};

// Reads the state block as JUCE's binary-wrapped XML and returns one attribute of its root
// element; "(missing)" and "(no document)" make a failed comparison show which step failed.
std::string settingsAttribute (const juce::MemoryBlock& state, const char* name)
{
    const auto settings = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return settings != nullptr ? settings->getStringAttribute (name, "(missing)").toStdString() : "(no document)";
}

float normalised (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace

TEST_F (LocaleWithDecimalComma, ValueTextsWriteADecimalPoint)
{
    // The Frequency rows fit minimum × (maximum / minimum)^x: 1 × 100^0.5 = 10.0 Hz, 1 × 100^0.25
    // ≈ 3.16, shown as 3.2 Hz, and 20 × 1000^0.9 ≈ 10023 Hz, shown as 10.0 kHz. The SignedLevel
    // rows are linear: -10 + 0.5 × 40 = +10 dB.
    const TextCase cases[] = {
        { Parameter::Frequency, 1, 100, "Hz", 0.0f, "1.00 Hz" },
        { Parameter::Frequency, 1, 100, "Hz", 0.25f, "3.2 Hz" },
        { Parameter::Frequency, 1, 100, "Hz", 0.5f, "10.0 Hz" },
        { Parameter::Frequency, 20, 20000, "Hz", 0.9f, "10.0 kHz" },
        { Parameter::Frequency, 0.01f, 10, "", 0.25f, "17 sec" },
        { Parameter::SignedLevel, -10, 30, "dB", 0.5f, "+10 dB" },
        { Parameter::SignedLevel, -5, 5, "dB", 0.5f, "  0.0 dB" },
        { Parameter::SignedLevel, -5, 5, "dB", 0.6f, "+1.0 dB" },
        { Parameter::CubicDecibelsTo18, 0, 1, "dB", 1.0f, "+18.1 dB" },
        { Parameter::Linear, 0, 1, "", 0.25f, "0.2 " },
        { Parameter::Linear, -1, 1, "", 1.0f, "+1.00 " },
        { Parameter::ZeroToFifteen, 0, 1, "", 1.0f, "+15.0 " },
        { Parameter::Octaves, 0, 1, "", 1.0f, "5.0 oct" },
        { Parameter::Reciprocal, 1, 20, "", 0.0f, "1.0" },
    };

    for (const auto& c : cases)
    {
        Parameter parameter ("id", "Name", c.minimum, c.maximum, 0.0f, c.translation, c.unit);
        const juce::AudioProcessorParameter& asHostSeesIt = parameter;
        // Both paths are checked, the class's own method and getText through the base class, with
        // a 100-character limit, because a host only calls the second.
        EXPECT_EQ (parameter.GetValueAsText (c.x), c.expected);
        EXPECT_EQ (asHostSeesIt.getText (c.x, 100), c.expected);
    }
}

TEST_F (LocaleWithDecimalComma, TypedValuesReadAPointOrAComma)
{
    // A comma and a point must both be read as the decimal sign; "31,6" must be read as 31.6,
    // which is shown as "32 Hz".
    const std::pair<const char*, const char*> typedAndShown[] = {
        { "3.2 Hz", "3.2 Hz" },
        { "3,2 Hz", "3.2 Hz" },
        { "10.0 Hz", "10.0 Hz" },
        { "31,6", "32 Hz" },
    };

    Parameter parameter ("highpass", "DC Remover", 1.0f, 100.0f, 0.0f, Parameter::Frequency, "Hz");
    const juce::AudioProcessorParameter& asHostSeesIt = parameter;

    for (const auto& [typed, shown] : typedAndShown)
        EXPECT_EQ (asHostSeesIt.getText (asHostSeesIt.getValueForText (typed), 100), shown) << typed;
}

TEST_F (LocaleWithDecimalComma, SettingsDocumentWritesAndReadsADecimalPoint)
{
    TranzelAudioProcessor saved;
    saved.softClampLevel->setValueNotifyingHost (0.75f);

    juce::MemoryBlock state;
    saved.getStateInformation (state);
    // The value is written with four decimals and a point, never "0,7500", so that the document
    // reads the same under any locale.
    EXPECT_EQ (settingsAttribute (state, "clamplev"), "0.7500");
    EXPECT_EQ (settingsAttribute (state, "highpass"), "0.5000");

    // Moves the value away first, so that the check below can only pass if the restore really
    // reads 0.75 from the document.
    saved.softClampLevel->setValueNotifyingHost (0.1f);
    restore (saved, state);
    EXPECT_EQ (normalised (*saved.softClampLevel), 0.75f);

    // A new processor shows that the document alone restores every value, including "highpass",
    // which was left at its default of 0.5.
    TranzelAudioProcessor fresh;
    restore (fresh, state);
    EXPECT_EQ (normalised (*fresh.softClampLevel), 0.75f);
    EXPECT_EQ (normalised (*fresh.dcRemover), 0.5f);
}
