// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditorSize.h"

#include <cmath>

int EditorSize::Nearest (double percent) noexcept
{
    // Checked first because std::fmax returns its other argument for NaN, so a NaN would otherwise
    // come out as the minimum, 75, not the standard 100.
    if (std::isnan (percent))
        return standard;

    // Clamps to 75…300 and rounds to a whole percent, halves away from zero: 112.5 gives 113 and
    // 400 gives 300.
    return (int) std::lround (std::fmin (std::fmax (percent, (double) minimum), (double) maximum));
}

int EditorSize::FromText (const juce::String& text)
{
    auto start = text.getCharPointer().findEndOfWhitespace();
    const auto first = *start;

    if (! (juce::CharacterFunctions::isDigit (first) || first == '.' || first == '+' || first == '-'))
        return standard;

    // A sign or a point alone is no number either.
    auto afterSign = start;

    if (*afterSign == '+' || *afterSign == '-')
        ++afterSign;

    if (*afterSign == '.')
        ++afterSign;

    // A text such as "-.5" gets through, while "+", "." or "-x" falls back to the standard size.
    if (! juce::CharacterFunctions::isDigit (*afterSign))
        return standard;

    // Only the number at the start is read, so "150%" gives 150.
    return Nearest (juce::CharacterFunctions::readDoubleValue (start));
}

juce::String EditorSize::ToText (int percent)
{
    return juce::String (percent);
}

int EditorSize::Scaled (int designLength, int percent) noexcept
{
    return (int) std::lround ((double) designLength * percent / 100.0);
}

int EditorSize::FromHeight (int windowHeight, int designHeight) noexcept
{
    // A window 450 pixels high over a 600-pixel design gives 75.
    return Nearest (100.0 * windowHeight / designHeight);
}
