// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A line of text that its parent paints, placed over it for screen readers, which read it as static text.
    It paints nothing and lets the mouse through. */
class AccessibleTextLine final : public juce::Component
{
public:
    explicit AccessibleTextLine (const juce::String& text);
    ~AccessibleTextLine() override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleTextLine)
};
