// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A text button that shows an on/off switch: a click does not flip it, its owner writes the switch and
    shows the state back. Screen readers see a toggle titled with its text that reads "On" or "Off". */
class SwitchButton final : public juce::TextButton
{
public:
    SwitchButton();
    ~SwitchButton() override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    class Accessibility;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};
