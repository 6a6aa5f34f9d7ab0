// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The sizes an editor window can take, as whole percentages of the size it is designed at, and how a
    size is read from a settings text or from the height of a window. */
class EditorSize final
{
public:
    static constexpr int minimum = 75;
    static constexpr int maximum = 300;
    static constexpr int standard = 100;

    /** The sizes that an editor offers in its size menu. */
    static constexpr std::array<int, 7> menuSizes { 75, 100, 125, 150, 200, 250, 300 };

    /** The valid size nearest to a percentage; the standard size for one that is not a number. */
    static int Nearest (double percent) noexcept;

    /** A size kept as text: the number at its start, as the nearest valid size; the standard size for
        an empty text or one that does not begin with a number. */
    static int FromText (const juce::String& text);

    /** The size as it is written into a settings text. */
    static juce::String ToText (int percent);

    /** A length of the design at a size, in whole pixels. */
    static int Scaled (int designLength, int percent) noexcept;

    /** The size whose height comes nearest to a window's height, for a design of the given height. */
    static int FromHeight (int windowHeight, int designHeight) noexcept;

    EditorSize() = delete;
};
