// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "framework/AudioParameterFloatQuorvel.h"
#include "framework/ValueChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A rotary knob that shows one float parameter in its normalised 0…1 scale with the parameter's value
    text beneath. It only displays and takes input: its owner writes the parameter and refreshes the knob.
    Screen readers see it titled with the parameter's name, reading and taking values in the parameter's units. */
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Binds the knob to its parameter, once, before it is shown. The style is always RotaryVerticalDrag,
        whatever `style` asks for. */
    void Assign (juce::AudioParameterFloatQuorvel* newParameter, juce::Slider::SliderStyle style);

    /** The bound parameter, or null before Assign. */
    juce::AudioParameterFloatQuorvel* GetParameter() const noexcept { return parameter; }

    /** Pixels of vertical travel for the full range, without and with Alt held as a drag starts. */
    static constexpr int dragPixels = 250;
    static constexpr int fineDragPixels = 2500;

private:
    class AccessibleValue;

    juce::AudioParameterFloatQuorvel* parameter = nullptr;
    ValueChangeListener valueChangeListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
