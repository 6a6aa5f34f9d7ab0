// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/AudioParameterFloatQuorvel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using Parameter = juce::AudioParameterFloatQuorvel;

namespace
{
// One row of the ValueText table: a parameter shape and the exact text that GetValueAsText must
// give for one host value.
struct TextCase
{
    Parameter::ValueTranslation translation;
    float minimum;
    float maximum;
    const char* unit;
    // The host's normalised value; a row also uses 1.5, outside 0 to 1, and its text is that of
    // the maximum.
    float x;
    // Compared with EXPECT_EQ, so leading spaces (as in "  0 dB") and the space left before an
    // empty unit (as in "1.00 ") are part of the match.
    const char* expected;
};

// Lets GoogleTest name a failing row by its translation, range and value; the translation is cast
// to int so it prints as a number.
std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << "translation " << (int) c.translation << " [" << c.minimum << ", " << c.maximum << "] x=" << c.x;
}

// An empty fixture: TestWithParam only supplies GetParam to each TEST_P of the suite.
class ValueText : public testing::TestWithParam<TextCase>
{
};
} // namespace

// Each row builds a fresh parameter, so only the argument passed to GetValueAsText decides the
// text, not the parameter's current value.
TEST_P (ValueText, MatchesTheTable)
{
    const auto& c = GetParam();
    // The default passed here is 0, but the constructor starts every parameter at 0.5 whatever it
    // is given, as StartsAtTheMiddleWhateverItIsGiven checks.
    Parameter parameter ("id", "Name", c.minimum, c.maximum, 0.0f, c.translation, c.unit);
    EXPECT_EQ (parameter.GetValueAsText (c.x), c.expected);
}

// Worked rows: SignedLevel over -10 to 30 maps 0.25 linearly to 0, shown as "  0 dB"; Frequency
// over 1 to 100 maps 0.25 to 100^0.25, about 3.16, shown as "3.2 Hz"; Frequency over 0.01 to 10
// with no unit maps 0.25 to about 0.056 Hz, a period near 17.8 s, shown as "17 sec"; Duration over
// 1 to 1000 maps 0.5 to about 31.6 s, shown as "31 sec".
INSTANTIATE_TEST_SUITE_P (
    FloatParameter, ValueText,
    testing::Values (
        // The effect's own two parameters.
        TextCase { Parameter::SignedLevel, -10, 30, "dB", 0.0f, "-10 dB" },
        TextCase { Parameter::SignedLevel, -10, 30, "dB", 0.25f, "  0 dB" },
        TextCase { Parameter::SignedLevel, -10, 30, "dB", 0.5f, "+10 dB" },
        TextCase { Parameter::SignedLevel, -10, 30, "dB", 1.0f, "+30 dB" },
        TextCase { Parameter::Frequency, 1, 100, "Hz", 0.0f, "1.00 Hz" },
        TextCase { Parameter::Frequency, 1, 100, "Hz", 0.25f, "3.2 Hz" },
        TextCase { Parameter::Frequency, 1, 100, "Hz", 0.5f, "10.0 Hz" },
        TextCase { Parameter::Frequency, 1, 100, "Hz", 0.75f, "32 Hz" },
        TextCase { Parameter::Frequency, 1, 100, "Hz", 1.0f, "100 Hz" },
        // Narrow signed levels keep one decimal and write zero apart.
        TextCase { Parameter::SignedLevel, -5, 5, "dB", 0.5f, "  0.0 dB" },
        TextCase { Parameter::SignedLevel, -5, 5, "dB", 0.6f, "+1.0 dB" },
        // Audio-range frequencies, kilohertz and periods.
        TextCase { Parameter::Frequency, 20, 20000, "Hz", 0.5f, "632 Hz" },
        TextCase { Parameter::Frequency, 20, 20000, "Hz", 0.9f, "10.0 kHz" },
        TextCase { Parameter::Frequency, 20, 20000, "Hz", 1.0f, "20 kHz" },
        TextCase { Parameter::Frequency, 0.01f, 10, "", 0.0f, "1 minute" },
        TextCase { Parameter::Frequency, 0.01f, 10, "", 0.25f, "17 sec" },
        TextCase { Parameter::Frequency, 0.01f, 10, "", 0.5f, "0.32 Hz" },
        TextCase { Parameter::Logarithmic, 1, 100, "", 0.0f, "1.00 " },
        TextCase { Parameter::Logarithmic, 1, 100, "", 0.5f, "10.0 " },
        TextCase { Parameter::Logarithmic, 1, 100, "", 1.0f, "100 " },
        // Cubic curves are "OFF" at zero.
        TextCase { Parameter::CubicOff, -60, 0, "dB", 0.0f, "OFF" },
        TextCase { Parameter::CubicOff, 0, 10, "", 1.0f, "+10.0 " },
        TextCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", 0.0f, "OFF" },
        TextCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", 1.0f, "+10.0 dB" },
        TextCase { Parameter::CubicDecibelsTo18, 0, 1, "dB", 0.0f, "OFF" },
        TextCase { Parameter::CubicDecibelsTo18, 0, 1, "dB", 1.0f, "+18.1 dB" },
        // Linear forms chosen by the maximum and the sign of the minimum.
        TextCase { Parameter::Linear, 0, 1, "", 0.25f, "0.2 " },
        TextCase { Parameter::Linear, 0, 1, "", 1.5f, "1.0 " },
        TextCase { Parameter::Linear, 0, 100, "ms", 0.5f, "50 ms" },
        TextCase { Parameter::Linear, 0, 10, "s", 0.25f, "2.5 s" },
        TextCase { Parameter::Linear, 0, 2, "", 0.5f, "1.00 " },
        TextCase { Parameter::Linear, -1, 1, "", 1.0f, "+1.00 " },
        TextCase { Parameter::Linear, -50, 50, "%", 0.0f, "-50 %" },
        TextCase { Parameter::LinearInteger, 0, 10, "", 0.26f, "3 " },
        TextCase { Parameter::LinearInteger, -10, 10, "st", 1.0f, "+10 st" },
        TextCase { Parameter::Percent, 0, 1, "", 0.5f, "50 " },
        TextCase { Parameter::Percent, 0, 1, "%", 0.125f, "13 %" },
        TextCase { Parameter::ZeroToFifteen, 0, 1, "", 1.0f, "+15.0 " },
        TextCase { Parameter::Octaves, 0, 1, "", 0.0f, "0.1 oct" },
        TextCase { Parameter::Octaves, 0, 1, "", 1.0f, "5.0 oct" },
        TextCase { Parameter::Modes, 0, 1, "", 0.3f, "Modes not set!" },
        TextCase { Parameter::Reciprocal, 1, 20, "", 0.0f, "1.0" },
        TextCase { Parameter::Reciprocal, 1, 20, "", 1.0f, "20" },
        TextCase { Parameter::Reciprocal, 1, 20, "x", 1.0f, "20x" },
        TextCase { Parameter::Duration, 1, 1000, "", 0.5f, "31 sec" },
        TextCase { Parameter::Duration, 1, 1000, "", 1.0f, "16 minutes" }));

// Mode names are picked by the value: with three names and three steps, 0, 0.5 and 1 give the
// first, second and third.
TEST (FloatParameter, ModesShowTheirNames)
{
    Parameter parameter ("mode", "Mode", 0, 1, 0, Parameter::Modes, "");
    // modeNames and numSteps are public fields set after construction; with no names set the text
    // is "Modes not set!", as the table shows.
    parameter.modeNames = { "Clean", "Warm", "Hot" };
    parameter.numSteps = 3;

    EXPECT_EQ (parameter.GetValueAsText (0.0f), "Clean");
    EXPECT_EQ (parameter.GetValueAsText (0.5f), "Warm");
    EXPECT_EQ (parameter.GetValueAsText (1.0f), "Hot");
    // Values outside 0 to 1 give an empty string rather than the name at the nearer end.
    EXPECT_EQ (parameter.GetValueAsText (2.0f), "");
    EXPECT_EQ (parameter.GetValueAsText (-1.0f), "");

    const juce::AudioProcessorParameter& asHostSeesIt = parameter;
    // Reading is case-insensitive: "warm" finds "Warm" and returns its value, 0.5.
    EXPECT_EQ (asHostSeesIt.getValueForText ("warm"), 0.5f);
    EXPECT_EQ (asHostSeesIt.getValueForText ("Hot"), 1.0f);
    // The current value is 0.5 because every parameter starts at the middle, so 0.5 is what an
    // unknown name returns here.
    EXPECT_EQ (asHostSeesIt.getValueForText ("Lukewarm"), 0.5f) << "an unknown name keeps the current value";
}

// ShowDuration truncates to whole units: 90 s and 100 s both give "1 minute", and 0.0000025 s
// gives "2 micros"; the second argument is how many units to write.
TEST (FloatParameter, ShowDurationGivesTheLargestNonZeroUnit)
{
    const std::pair<double, const char*> cases[] = {
        { 4.0, "4 sec" },
        { 90.0, "1 minute" },
        { 100.0, "1 minute" },
        { 7200.0, "2 hours" },
        { 0.25, "250 ms" },
        { 86400.0 * 3, "3 days" },
        { 31536000.0, "1 year" },
        { 0.0000025, "2 micros" },
    };

    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (Parameter::ShowDuration (seconds, 1), text) << seconds;

    // With three units, 3723 s splits into 1 hour (3600 s), 2 minutes (120 s) and 3 sec, joined by
    // commas, singular or plural by count.
    EXPECT_EQ (Parameter::ShowDuration (3723.0, 3), "1 hour, 2 minutes, 3 sec");
    // Zero has no non-zero unit, so it is written in the smallest one.
    EXPECT_EQ (Parameter::ShowDuration (0.0, 1), "0 micros");
}

TEST (FloatParameter, StartsAtTheMiddleWhateverItIsGiven)
{
    // 0.9 is passed as the default, yet the value, the host's default and the defaultValue field
    // all come out as 0.5.
    Parameter parameter ("id", "Name", -10.0f, 30.0f, 0.9f, Parameter::SignedLevel, "dB");
    const juce::AudioProcessorParameter& asHostSeesIt = parameter;

    EXPECT_EQ (asHostSeesIt.getValue(), 0.5f);
    EXPECT_EQ (asHostSeesIt.getDefaultValue(), 0.5f);
    EXPECT_EQ (parameter.defaultValue, 0.5f);
    EXPECT_EQ (parameter.getParameterID(), "id");
    EXPECT_EQ (parameter.getVersionHint(), 1);
    EXPECT_EQ (parameter.getName (100), "Name");
    EXPECT_EQ (asHostSeesIt.getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
}

// GetMappedValue turns the host's 0 to 1 value into the parameter's own range, linearly for
// SignedLevel and Duration and logarithmically for Frequency.
TEST (FloatParameter, MapsLinearlyOrLogarithmically)
{
    Parameter level ("l", "L", -10.0f, 30.0f, 0.0f, Parameter::SignedLevel, "dB");
    Parameter frequency ("f", "F", 1.0f, 100.0f, 0.0f, Parameter::Frequency, "Hz");
    // Over 1 to 100, 0.5 maps linearly to (1 + 100) / 2 = 50.5.
    Parameter duration ("d", "D", 1.0f, 100.0f, 0.0f, Parameter::Duration, "");

    EXPECT_FLOAT_EQ (level.GetMappedValue(), 10.0f);
    // Logarithmic: 1 * (100 / 1)^0.5 = 10, the geometric mean of the range; the tolerance allows
    // for rounding in the power.
    EXPECT_NEAR (frequency.GetMappedValue(), 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ (duration.GetMappedValue(), 50.5f); // durations show logarithmically but map linearly

    // setValueNotifyingHost changes the value GetMappedValue reads, so the ends map to the ends of
    // the range: 0 to -10 and 1 to 100.
    level.setValueNotifyingHost (0.0f);
    frequency.setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (level.GetMappedValue(), -10.0f);
    EXPECT_NEAR (frequency.GetMappedValue(), 100.0f, 1e-4f);
}

// An empty unit is replaced by one chosen from the translation, "Hz" for Frequency and "oct" for
// Octaves; Percent gets none, and a unit that is given is kept.
TEST (FloatParameter, DefaultUnitsComeFromTheTranslation)
{
    EXPECT_EQ (Parameter ("a", "A", 20, 20000, 0, Parameter::Frequency, "").unit, "Hz");
    EXPECT_EQ (Parameter ("b", "B", 0, 1, 0, Parameter::Octaves, "").unit, "oct");
    EXPECT_EQ (Parameter ("c", "C", 0, 1, 0, Parameter::Percent, "").unit, "");
    EXPECT_EQ (Parameter ("d", "D", 20, 20000, 0, Parameter::Frequency, "cps").unit, "cps");
}

// getText and getCurrentValueAsText, the calls a host makes through JUCE, give the table's texts,
// with values outside 0 to 1 clamped to the ends.
TEST (FloatParameter, HostTextsAreTheValueTextsOfTheLimitedValue)
{
    Parameter owned ("clamplev", "Soft-clamp Level", -10.0f, 30.0f, 0.0f, Parameter::SignedLevel, "dB");
    const juce::AudioProcessorParameter& parameter = owned;

    EXPECT_EQ (parameter.getText (0.5f, 100), "+10 dB");
    // The current value is 0.5 from construction, which over -10 to 30 is +10 dB.
    EXPECT_EQ (parameter.getCurrentValueAsText(), "+10 dB");
    EXPECT_EQ (parameter.getText (1.5f, 100), "+30 dB");
    EXPECT_EQ (parameter.getText (-1.0f, 100), "-10 dB");
}

namespace
{
// One row of the TypedValue table: a parameter shape, a text as a user types it, and the text the
// parameter must show once the host sets the value read from it.
struct TypedCase
{
    Parameter::ValueTranslation translation;
    float minimum;
    float maximum;
    const char* unit;
    // UTF-8 bytes; the test converts them with juce::String::fromUTF8 so rows can hold characters
    // outside ASCII.
    const char* typed;
    const char* shownAfterwards;
};

std::ostream& operator<< (std::ostream& os, const TypedCase& c)
{
    return os << "translation " << (int) c.translation << " [" << c.minimum << ", " << c.maximum << "] typed \"" << c.typed << "\"";
}

class TypedValue : public testing::TestWithParam<TypedCase>
{
};

// Over -10 to 30 this maps to -10 + 0.3 * 40 = 2, so rejected texts in the SignedLevel rows show
// "+2 dB"; for Frequency over 1 to 100 it maps to 100^0.3, about 3.98, hence "4.0 Hz" for the
// unreadable "10 dB".
constexpr float valueBeforeTyping = 0.3f;
} // namespace

// A host sets the value that getValueForText returns; the parameter then shows the text of that value.
// Every parameter starts at 0.3 here, so a text that cannot be read shows the text of 0.3.
TEST_P (TypedValue, SetsTheValueItNames)
{
    const auto& c = GetParam();
    Parameter owned ("id", "Name", c.minimum, c.maximum, 0.0f, c.translation, c.unit);
    juce::AudioProcessorParameter& parameter = owned;
    // setValue comes first because getValueForText returns the current value for a text it cannot
    // read.
    parameter.setValue (valueBeforeTyping);

    const float typed = parameter.getValueForText (juce::String::fromUTF8 (c.typed));
    // Whatever the text, the value read must lie in the host's 0 to 1 range; numbers beyond the
    // parameter's range are clamped, as the "+45 dB" and "1 kHz" rows show.
    EXPECT_GE (typed, 0.0f);
    EXPECT_LE (typed, 1.0f);
    // The row is checked through the value's text rather than the number, so a value that differs
    // slightly but shows the same text still passes.
    EXPECT_EQ (parameter.getText (typed, 100), c.shownAfterwards);
}

// Worked rows: "12,6 dB" reads the comma as a decimal point, giving 12.6 and showing "+13 dB"; "2
// minutes" on 0.01 to 10 names 1/120 Hz, below the minimum, so it clamps to 0.01 Hz, a 100 s
// period shown as "1 minute"; "1 minute, 30 sec" reads as 90 s and "1.e2 sec" as 100 s.
INSTANTIATE_TEST_SUITE_P (
    FloatParameter, TypedValue,
    testing::Values (
        // "Soft-clamp Level": its own texts, plain numbers in dB, any case, a decimal comma, clamped.
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "+20 dB", "+20 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "20", "+20 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", " -5db ", "-5 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "  0 dB", "  0 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "12,6 dB", "+13 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "+45 dB", "+30 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "-100", "-10 dB" },
        // Texts that name no value leave the current one.
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "loud", "+2 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "", "+2 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "20 Hz", "+2 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "nan", "+2 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "1.2.3 dB", "+2 dB" },
        TypedCase { Parameter::SignedLevel, -5, 5, "dB", "+1.0 dB", "+1.0 dB" },
        TypedCase { Parameter::SignedLevel, -5, 5, "dB", "0.0 dB", "  0.0 dB" },
        // "DC Remover".
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "10.0 Hz", "10.0 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "3.2 Hz", "3.2 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "3,2 Hz", "3.2 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "32", "32 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "0.5 Hz", "1.00 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "1 kHz", "100 Hz" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "10 dB", "4.0 Hz" },
        // Kilohertz, and periods of low frequencies.
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "3.2 kHz", "3.2 kHz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "10 kHz", "10.0 kHz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "3.2 k", "3.2 kHz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "3200", "3.2 kHz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "632 Hz", "632 Hz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "20 kHz", "20 kHz" },
        TypedCase { Parameter::Frequency, 0.01f, 10, "", "17 sec", "17 sec" },
        TypedCase { Parameter::Frequency, 0.01f, 10, "", "1 minute", "1 minute" },
        TypedCase { Parameter::Frequency, 0.01f, 10, "", "2 minutes", "1 minute" },
        TypedCase { Parameter::Frequency, 0.01f, 10, "", "0.32 Hz", "0.32 Hz" },
        TypedCase { Parameter::Duration, 1, 1000, "", "31 sec", "31 sec" },
        TypedCase { Parameter::Duration, 1, 1000, "", "16 minutes", "16 minutes" },
        TypedCase { Parameter::Duration, 1, 1000, "", "1 minute, 30 sec", "1 minute" },
        TypedCase { Parameter::Duration, 1, 1000, "", "90", "1 minute" },
        TypedCase { Parameter::Logarithmic, 1, 100, "", "10", "10.0 " },
        // Cubic curves read "OFF" and their own numbers.
        TypedCase { Parameter::CubicOff, -60, 0, "dB", "off", "OFF" },
        TypedCase { Parameter::CubicOff, -60, 0, "dB", "-6.0 dB", "-6.0 dB" },
        TypedCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", "OFF", "OFF" },
        TypedCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", "+10.0 dB", "+10.0 dB" },
        TypedCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", "-20", "-20.0 dB" },
        TypedCase { Parameter::CubicDecibelsTo18, 0, 1, "dB", "0 dB", "+0.0 dB" },
        TypedCase { Parameter::CubicDecibelsTo18, 0, 1, "dB", "+18.1 dB", "+18.1 dB" },
        // The linear family, percentages, octaves and reciprocals.
        TypedCase { Parameter::Linear, 0, 1, "", "0.7", "0.7 " },
        TypedCase { Parameter::Linear, 0, 100, "ms", "50 ms", "50 ms" },
        TypedCase { Parameter::Linear, -1, 1, "", "+0.50", "+0.50 " },
        TypedCase { Parameter::LinearInteger, 0, 10, "", "3", "3 " },
        TypedCase { Parameter::Percent, 0, 1, "", "50", "50 " },
        TypedCase { Parameter::Percent, 0, 1, "", "13%", "13 " },
        TypedCase { Parameter::Percent, 0, 1, "%", "13 %", "13 %" },
        TypedCase { Parameter::ZeroToFifteen, 0, 1, "", "+7.5", "+7.5 " },
        TypedCase { Parameter::Octaves, 0, 1, "", "2.5 oct", "2.5 oct" },
        TypedCase { Parameter::Reciprocal, 1, 20, "", "5.0", "5.0" },
        TypedCase { Parameter::Reciprocal, 1, 20, "x", "20x", "20x" },
        // A separator with nothing after it, exponents, the minus sign (U+2212) and no-break spaces.
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "5.", "+5 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "5, dB", "+5 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", "1e1", "+10 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", u8"\u22125 dB", "-5 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", u8"+20\u00a0dB", "+20 dB" },
        TypedCase { Parameter::SignedLevel, -10, 30, "dB", u8"\u00a020\u202fdB\u00a0", "+20 dB" },
        TypedCase { Parameter::Frequency, 1, 100, "Hz", "5.", "5.0 Hz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "5e2", "500 Hz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", "2.5E3 Hz", "2.5 kHz" },
        TypedCase { Parameter::Frequency, 20, 20000, "Hz", u8"3,2\u00a0kHz", "3.2 kHz" },
        TypedCase { Parameter::Linear, -1, 1, "", u8"\u22120.50", "-0.50 " },
        TypedCase { Parameter::CubicDecibelsTo10, 0, 1, "dB", u8"\u221220 dB", "-20.0 dB" },
        TypedCase { Parameter::Duration, 1, 1000, "", "1.e2 sec", "1 minute" }));

namespace
{
// A parameter's shape without a value, for a test that sweeps the values itself.
struct Shape
{
    Parameter::ValueTranslation translation;
    float minimum;
    float maximum;
    const char* unit;
};

// Printed with each failed round-trip expectation so the message names the shape as well as the
// value.
std::ostream& operator<< (std::ostream& os, const Shape& s)
{
    return os << "translation " << (int) s.translation << " [" << s.minimum << ", " << s.maximum << "]";
}
} // namespace

// Every text, read back, names a value that shows the same text, so typing what is shown changes
// nothing a user can see; texts on a threshold of their format ("+0.1 dB", "1.0 kHz", "3 sec") included.
TEST (FloatParameter, ValueTextsReadBackToTheirOwnValue)
{
    // Every translation the ValueText table uses except Modes, with several ranges where the text
    // format depends on the range.
    const Shape shapes[] = {
        { Parameter::SignedLevel, -10, 30, "dB" },
        { Parameter::SignedLevel, -5, 5, "dB" },
        { Parameter::Frequency, 1, 100, "Hz" },
        { Parameter::Frequency, 20, 20000, "Hz" },
        { Parameter::Frequency, 0.01f, 10, "" },
        { Parameter::Logarithmic, 1, 100, "" },
        { Parameter::Duration, 1, 1000, "" },
        { Parameter::CubicOff, -60, 0, "dB" },
        { Parameter::CubicDecibelsTo10, 0, 1, "dB" },
        { Parameter::CubicDecibelsTo18, 0, 1, "dB" },
        { Parameter::Linear, 0, 1, "" },
        { Parameter::Linear, 0, 100, "ms" },
        { Parameter::Linear, -1, 1, "" },
        { Parameter::LinearInteger, 0, 10, "" },
        { Parameter::Percent, 0, 1, "%" },
        { Parameter::ZeroToFifteen, 0, 1, "" },
        { Parameter::Octaves, 0, 1, "" },
        { Parameter::Reciprocal, 1, 20, "" },
    };

    for (const auto& shape : shapes)
    {
        Parameter owned ("id", "Name", shape.minimum, shape.maximum, 0.0f, shape.translation, shape.unit);
        const juce::AudioProcessorParameter& parameter = owned;

        for (int step = 0; step <= 1000; ++step)
        {
            // Dividing the step count, rather than adding 0.001 each time, keeps rounding from
            // piling up and makes the last value exactly 1.
            const float x = (float) step / 1000.0f;
            const auto text = parameter.getText (x, 100);
            // Text, then the value read from it, then that value's text must match; the value
            // itself may differ, since many values share one text.
            EXPECT_EQ (parameter.getText (parameter.getValueForText (text), 100), text) << shape << " x=" << x;
        }
    }
}

// The host's value is stored as it is given: the JUCE range is 0 to 1, not the parameter's mapping.
TEST (FloatParameter, KeepsEveryValueAHostSetsBitForBit)
{
    // Includes 1e-40, a subnormal float, and the largest float below 1; memcmp compares bytes, so
    // even a change that still compares equal as a float would fail.
    const float values[] = { 0.0f, 1.0e-40f, 1.0e-7f, 0.1f, 0.3f, 0.75f, std::nextafter (1.0f, 0.0f), 1.0f };
    // A logarithmic shape, so the check covers a parameter whose mapping is not the identity.
    Parameter owned ("highpass", "DC Remover", 1.0f, 100.0f, 0.0f, Parameter::Frequency, "Hz");
    juce::AudioProcessorParameter& parameter = owned;

    for (const float x : values)
    {
        parameter.setValue (x);
        const float back = parameter.getValue();
        EXPECT_EQ (0, std::memcmp (&back, &x, sizeof (x))) << x;
    }
}

// Texts have a length limit: after "50 " the unit is cut to 19 bytes, and a mode name to 49 bytes.
TEST (FloatParameter, OverlongUnitsAndNamesAreCutNotOverrun)
{
    const std::string longUnit (100, 'u');
    Parameter parameter ("id", "Name", 0, 100, 0, Parameter::Linear, longUnit);
    // 3 bytes of "50 " plus 19 of unit, 22 in all.
    EXPECT_EQ (parameter.GetValueAsText (0.5f), "50 " + std::string (19, 'u'));

    Parameter modes ("m", "M", 0, 1, 0, Parameter::Modes, "");
    modes.modeNames = { std::string (200, 'n') };
    EXPECT_EQ (modes.GetValueAsText (0.0f), std::string (49, 'n'));

    // A multi-byte character that the buffer would cut in half is dropped whole.
    const std::string umlauts = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4";
    // The unit is ten two-byte UTF-8 sequences, 20 bytes; a cut at 19 bytes would split the tenth,
    // so it is dropped and 18 bytes, nine characters, remain.
    Parameter accented ("a", "A", 0, 100, 0, Parameter::Linear, umlauts);
    const auto text = accented.GetValueAsText (0.5f);
    EXPECT_EQ (text, "50 " + umlauts.substr (0, 18));
    // isValidString confirms the cut text is still well-formed UTF-8.
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.c_str(), (int) text.size()));
}

// NaN, both infinities and huge values of both signs must each yield a text of at most 49 bytes
// under every translation tried.
TEST (FloatParameter, NonFiniteValuesGiveTextNotCrashes)
{
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f };

    // Steps through the enumerators by integer value, so it covers every translation whose value
    // lies from Linear to Duration, each over -10 to 30 in dB.
    for (int translation = Parameter::Linear; translation <= Parameter::Duration; ++translation)
    {
        Parameter parameter ("id", "Name", -10.0f, 30.0f, 0.0f, (Parameter::ValueTranslation) translation, "dB");

        for (auto x : values)
            EXPECT_LE (parameter.GetValueAsText (x).size(), 49u) << translation << " " << x;
    }
}
