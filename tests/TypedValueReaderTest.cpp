// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/TypedValueReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Reader = juce::TypedValueReader;

namespace
{
// Characters that hosts and keyboards put into numbers.
const std::string minusSign = u8"\u2212";
// Together with minusSign, these are the characters beyond ASCII that Normalised replaces: the
// minus with '-', and both spaces with a plain space.
const std::string noBreakSpace = u8"\u00a0";
const std::string narrowNoBreakSpace = u8"\u202f";
} // namespace

TEST (TypedValueReader, NormalisedTurnsTypedFormsIntoPlainOnesAndTrims)
{
    // Each typed text maps to its normalised form: whitespace around it, including tab, CR and LF,
    // is trimmed, and the special spaces inside become plain ones.
    const std::pair<std::string, std::string> cases[] = {
        { "  +20 dB \t\r\n", "+20 dB" },
        { minusSign + "20" + noBreakSpace + "dB", "-20 dB" },
        { noBreakSpace + "3,2" + narrowNoBreakSpace + "kHz" + noBreakSpace, "3,2 kHz" },
        { "1e" + minusSign + "3", "1e-3" },
        // Other characters beyond ASCII stay as they are, and a cut sequence does not stop the text.
        { "5 \xc2\xb5s", "5 \xc2\xb5s" },
        { "5 \xe2\x88", "5 \xe2\x88" },
        { "", "" },
    };

    for (const auto& [typed, plain] : cases)
        EXPECT_EQ (Reader::Normalised (typed), plain) << typed;
}

TEST (TypedValueReader, ReadsNumbersAsPeopleTypeThem)
{
    struct NumberCase
    {
        const char* text;
        double number;
        const char* suffix;
    };

    // A comma and a dot both serve as the decimal separator, a leading digit is optional, and
    // spaces between number and suffix are dropped: "-,25 oct" reads as -0.25 with suffix "oct".
    const NumberCase cases[] = {
        { "20", 20.0, "" },
        { "+20 dB", 20.0, "dB" },
        { "-5db", -5.0, "db" },
        { " 12,6 dB ", 12.6, "dB" },
        { "3.2k", 3.2, "k" },
        { ".5", 0.5, "" },
        { "-,25 oct", -0.25, "oct" },
        // A separator with no digit after it, as a keypad leaves it.
        { "5.", 5.0, "" },
        { "5, Hz", 5.0, "Hz" },
        // Exponents, where digits follow the 'e'.
        { "1e3", 1000.0, "" },
        { "2,5E-2 s", 0.025, "s" },
        { "1.5e+2Hz", 150.0, "Hz" },
        { "5.e1", 50.0, "" },
        { "3 e2", 3.0, "e2" },
        { "4em", 4.0, "em" },
        { "4e-", 4.0, "e-" },
        // Only one separator belongs to the number.
        { "1.2.3 dB", 1.2, ".3 dB" },
        { "1,000", 1.0, "" },
        { "007", 7.0, "" },
    };

    for (const auto& c : cases)
    {
        // The outputs start from values no case expects, so a read that leaves them untouched
        // fails.
        double number = -1.0;
        std::string suffix = "unset";
        ASSERT_TRUE (Reader::ReadNumberAndSuffix (c.text, number, suffix)) << c.text;
        // Exact equality: 0.025 read from "2,5E-2" must match the literal double bit for bit.
        EXPECT_EQ (number, c.number) << c.text;
        EXPECT_EQ (suffix, c.suffix) << c.text;
    }
}

TEST (TypedValueReader, ExponentsBeyondAnyDoubleGiveInfinityOrZero)
{
    // An exponent of any length is read without overflowing, to what it means.
    const std::pair<std::string, double> cases[] = {
        { "1e400", std::numeric_limits<double>::infinity() },
        { "-1e" + std::string (40, '9'), -std::numeric_limits<double>::infinity() },
        { "1e-" + std::string (40, '9'), 0.0 },
        { "1e0000000000000000000003", 1000.0 },
    };

    for (const auto& [text, expected] : cases)
    {
        double number = 0.0;
        std::string suffix;
        ASSERT_TRUE (Reader::ReadNumberAndSuffix (text, number, suffix)) << text;
        // The leading zeros of a long exponent count for nothing, so "1e0000000000000000000003"
        // reads as exponent 3, giving 1000.
        EXPECT_EQ (number, expected) << text;
        EXPECT_EQ (suffix, "") << text;
    }
}

TEST (TypedValueReader, TextsThatDoNotBeginWithANumberAreNotRead)
{
    // Among these, "nan" and "inf" are rejected, as are a sign alone, a sign followed by a space,
    // and a lone separator.
    for (const char* text : { "", "  ", "dB", "nan", "inf", "-", "+.", ".", "- 5", "e3", "OFF", "\xe2\x88\x92"
                                                                                                "5" })
    {
        // On failure, number and suffix must keep their earlier values.
        double number = 42.0;
        std::string suffix = "unset";
        EXPECT_FALSE (Reader::ReadNumberAndSuffix (text, number, suffix)) << text;
        EXPECT_EQ (number, 42.0) << text;
        EXPECT_EQ (suffix, "unset") << text;
    }
}

TEST (TypedValueReader, ReadsCountsWithTheirWords)
{
    using Parts = std::vector<Reader::CountedWord>;

    // Parts are joined by commas with any spaces around them, while a decimal comma inside a
    // count, as in "1,5 days", stays part of the number.
    const std::pair<const char*, Parts> cases[] = {
        { "17 sec", { { 17.0, "sec" } } },
        { "1minute", { { 1.0, "minute" } } },
        { " 1 hour, 2 minutes ,3 sec ", { { 1.0, "hour" }, { 2.0, "minutes" }, { 3.0, "sec" } } },
        { "1,5 days", { { 1.5, "days" } } },
        { "2e2 ms", { { 200.0, "ms" } } },
    };

    for (const auto& [text, expected] : cases)
    {
        Parts parts;
        ASSERT_TRUE (Reader::ReadCountedWords (text, parts)) << text;
        ASSERT_EQ (parts.size(), expected.size()) << text;

        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ (parts[i].count, expected[i].count) << text << ", part " << i;
            EXPECT_EQ (parts[i].word, expected[i].word) << text << ", part " << i;
        }
    }

    // Rejected here: no word, no count, a trailing comma, parts with no comma or with a semicolon
    // between them, and a word holding a digit or bytes beyond ASCII.
    for (const char* text : { "", "17", "sec", "17 sec,", "17 sec 3 ms", "1 hour; 2 minutes", "17 s3c", "17 \xc2\xb5s" })
    {
        // Filled beforehand, so the test can show that a failed read leaves the list as it was.
        Parts parts { { 9.0, "kept" } };
        EXPECT_FALSE (Reader::ReadCountedWords (text, parts)) << text;
        ASSERT_EQ (parts.size(), 1u) << text;
        EXPECT_EQ (parts[0].word, "kept") << text;
    }
}

TEST (TypedValueReader, ComparesAsciiLettersWithoutCase)
{
    // Case is ignored for ASCII letters only, and the lengths must match exactly, so a trailing
    // space or a longer word fails.
    EXPECT_TRUE (Reader::EqualsIgnoringCase ("kHz", "KHZ"));
    EXPECT_TRUE (Reader::EqualsIgnoringCase ("", ""));
    EXPECT_FALSE (Reader::EqualsIgnoringCase ("dB", "dB "));
    EXPECT_FALSE (Reader::EqualsIgnoringCase ("oct", "octave"));
    // Bytes beyond ASCII are compared exactly: an upper-case umlaut is another character.
    EXPECT_TRUE (Reader::EqualsIgnoringCase ("\xc3\xa4", "\xc3\xa4"));
    EXPECT_FALSE (Reader::EqualsIgnoringCase ("\xc3\xa4", "\xc3\x84"));
}
