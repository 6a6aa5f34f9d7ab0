// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditorSizeConstrainer.h"
#include "EditorSize.h"

using namespace juce;

EditorSizeConstrainer::EditorSizeConstrainer (int designWidth, int designHeight, int minimumPercent, int maximumPercent)
{
    // A 600×400 design at 75 and 300 percent is held between 450×300 and 1800×1200.
    setSizeLimits (EditorSize::Scaled (designWidth, minimumPercent), EditorSize::Scaled (designHeight, minimumPercent),
                   EditorSize::Scaled (designWidth, maximumPercent), EditorSize::Scaled (designHeight, maximumPercent));
    // The base class keeps every resize at the design's width-to-height ratio.
    setFixedAspectRatio ((double) designWidth / (double) designHeight);
}

EditorSizeConstrainer::~EditorSizeConstrainer() = default;

void EditorSizeConstrainer::checkBounds (Rectangle<int>& bounds, const Rectangle<int>& previousBounds, const Rectangle<int>& limits,
                                         bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    const bool onlyWidthChanges = ! isStretchingTop && ! isStretchingBottom && bounds.getHeight() == previousBounds.getHeight();
    const auto proportionalWidth = (double) bounds.getHeight() * getFixedAspectRatio();

    // With a ratio of 1.5 and a height of 400, any width from 599 up is kept as it is, with no
    // limits or ratio applied. The one-pixel margin allows for rounding.
    if (onlyWidthChanges && (double) bounds.getWidth() >= proportionalWidth - 1.0)
        return;

    // Every other change, such as a narrower window or a moved top or bottom edge, is clamped and
    // refitted to the ratio.
    ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                             isStretchingBottom, isStretchingRight);
}
