// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace juce
{

/** Reads what a user types into a value field: numbers as people type them in any locale, with what
    follows them, and counts with their words. Plain functions that know no parameter. */
namespace TypedValueReader
{
    /** The typed text with the no-break spaces (U+00A0, U+202F) as spaces and the minus sign (U+2212)
        as '-', without spaces, tabs or line breaks at either end. The other readers take such a text. */
    std::string Normalised (const std::string& typed);

    /** A number at the start of `text` and the rest after it, without spaces at either end: "+20 dB"
        gives 20 and "dB". The number is an optional sign, digits with at most one decimal separator
        ('.' or ',', also first or last: ".5", "5.") and an optional exponent ("1e3", "2,5E-2"); it is
        read the same in every locale. False, and nothing set, when the text does not begin with one. */
    bool ReadNumberAndSuffix (const std::string& text, double& number, std::string& suffix);

    /** One part of a text such as "1 hour, 2 minutes": a count and the word of letters after it. */
    struct CountedWord
    {
        double count;
        std::string word;
    };

    /** Counts each followed by a word, the parts separated by commas: "17 sec", "1 hour, 2 minutes".
        False, and `parts` left as it was, when the text is anything else. */
    bool ReadCountedWords (const std::string& text, std::vector<CountedWord>& parts);

    /** ASCII letters compared without case; every other byte, such as those of a UTF-8 unit, exactly. */
    bool EqualsIgnoringCase (const std::string& a, const std::string& b) noexcept;
} // namespace TypedValueReader

} // namespace juce
