// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParameterSlider.h"

using namespace juce;

/** The knob's value as a screen reader reads and sets it: the text under the knob, and typed texts read
    as the parameter reads a host's. A value set is one drag, so the owner sees one whole edit; a disabled
    knob is read-only. */
class ParameterSlider::AccessibleValue final : public AccessibilityValueInterface
{
public:
    explicit AccessibleValue (ParameterSlider& sliderToWrap) noexcept
        : slider (sliderToWrap)
    {
    }

    bool isReadOnly() const override { return ! slider.isEnabled(); }
    double getCurrentValue() const override { return slider.getValue(); }

    // The value texts are padded to a fixed width for the box under the knob; a screen reader gets the words.
    String getCurrentValueAsString() const override { return slider.getTextFromValue (slider.getValue()).trim(); }

    void setValue (double newValue) override
    {
        if (isReadOnly())
            return;

        const ScopedDragNotification drag (slider);
        slider.setValue (newValue, sendNotificationSync);
    }

    void setValueAsString (const String& text) override { setValue (slider.getValueFromText (text)); }

    AccessibleValueRange getRange() const override
    {
        const auto span = slider.getMaximum() - slider.getMinimum();
        const auto interval = slider.getInterval();
        return { { slider.getMinimum(), slider.getMaximum() }, interval > 0.0 ? interval : 0.01 * span };
    }

private:
    ParameterSlider& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleValue)
};

ParameterSlider::ParameterSlider()
{
    setSliderStyle (Slider::RotaryVerticalDrag);
    // A knob takes no keys, so a click on it leaves the keyboard focus where it was.
    setMouseClickGrabsKeyboardFocus (false);
}

ParameterSlider::~ParameterSlider()
{
    if (parameter != nullptr)
        parameter->removeListener (&valueChangeListener);
}

void ParameterSlider::resized()
{
    Slider::resized();
}

std::unique_ptr<AccessibilityHandler> ParameterSlider::createAccessibilityHandler()
{
    return std::make_unique<AccessibilityHandler> (*this, AccessibilityRole::slider, AccessibilityActions {},
                                                   AccessibilityHandler::Interfaces { std::make_unique<AccessibleValue> (*this) });
}

void ParameterSlider::Assign (AudioParameterFloatQuorvel* newParameter, Slider::SliderStyle)
{
    parameter = newParameter;
    setSliderStyle (Slider::RotaryVerticalDrag);

    textFromValueFunction = [this] (double value)
    {
        const auto text = parameter->GetValueAsText ((float) value);
        return String::fromUTF8 (text.c_str(), (int) text.size());
    };

    // A typed value ("+20 dB", "3.2") is read as the parameter reads one from a host, through the
    // interface that hosts use (JUCE's float parameter hides it).
    valueFromTextFunction = [this] (const String& text)
    { return (double) static_cast<const AudioProcessorParameter&> (*parameter).getValueForText (text); };

    setTitle (parameter->getName (100));

    if (parameter->translation == AudioParameterFloatQuorvel::Modes && parameter->numSteps >= 2 && parameter->modeNames.size() >= 2)
    {
        const double lastStep = (double) (parameter->numSteps - 1);
        setRange (0.0, (double) (parameter->modeNames.size() - 1) / lastStep, 1.0 / lastStep);
    }
    else if (parameter->numSteps >= 2)
    {
        setRange (0.0, 1.0, 1.0 / (double) (parameter->numSteps - 1));
    }
    else
    {
        setRange (0.0, 1.0, 0.0);
    }

    setTextBoxStyle (Slider::TextBoxBelow, true, 100, 20);
    setColour (Slider::textBoxOutlineColourId, Colours::transparentBlack);
    setColour (Slider::textBoxTextColourId, Colour (0xff909090));

    setVelocityBasedMode (false);
    setVelocityModeParameters (1.0, 1, 0.0, false);

    // The sensitivity is chosen afresh at every drag, so Alt pressed or released mid-drag counts from the next one.
    onDragStart = [this]
    {
        setMouseDragSensitivity (ModifierKeys::currentModifiers.isAltDown() ? fineDragPixels : dragPixels);
    };

    setDoubleClickReturnValue (true, (double) parameter->defaultValue, ModifierKeys::ctrlModifier);

    parameter->addListener (&valueChangeListener);
}
