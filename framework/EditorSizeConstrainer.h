// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps an editor window between the smallest and the largest of its sizes, in its design's proportions,
    except that a window made only wider keeps its height: a host may widen a plug-in's window to a width of
    its own, which then adds room beside the design and does not enlarge it. */
class EditorSizeConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    /** Sizes in percent of the design's size. */
    EditorSizeConstrainer (int designWidth, int designHeight, int minimumPercent, int maximumPercent);
    ~EditorSizeConstrainer() override;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSizeConstrainer)
};
