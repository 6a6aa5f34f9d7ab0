// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/ParameterSlider.h"
#include "GuiTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
float valueOf (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}

std::unique_ptr<juce::AudioParameterFloatQuorvel> makeLevel()
{
    return std::make_unique<juce::AudioParameterFloatQuorvel> ("clamplev", "Soft-clamp Level", -10.0f, 30.0f, 0.5f,
                                                               juce::AudioParameterFloatQuorvel::SignedLevel, "dB");
}
} // namespace

// Assign makes the slider run over normalised values from 0, with an interval of 1 / (numSteps -
// 1). It takes the rotary style even when a linear one is asked for. With mode names, the maximum
// stops at the last named mode: 4 names of 7 steps give 3 / 6 = 0.5. Without names, modes use all
// the steps, and without steps the slider is continuous.
TEST (ParameterSlider, TakesItsRangeFromTheParameter)
{
    using Translation = juce::AudioParameterFloatQuorvel::ValueTranslation;

    struct Case
    {
        const char* what;
        Translation translation;
        int numSteps;
        int numModeNames;
        double maximum, interval;
    };

    const Case cases[] = {
        { "continuous", Translation::SignedLevel, 0, 0, 1.0, 0.0 },
        { "three steps", Translation::Linear, 3, 0, 1.0, 0.5 },
        { "four of seven modes", Translation::Modes, 7, 4, 0.5, 1.0 / 6.0 },
        { "modes without names fall back to the steps", Translation::Modes, 7, 0, 1.0, 1.0 / 6.0 },
        { "modes without steps are continuous", Translation::Modes, 0, 4, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        juce::AudioParameterFloatQuorvel parameter ("p", "P", 0.0f, 1.0f, 0.5f, c.translation, "");
        // The steps and mode names are set before Assign, because Assign reads them only once.
        parameter.numSteps = c.numSteps;

        for (int i = 0; i < c.numModeNames; ++i)
            parameter.modeNames.push_back ("mode " + std::to_string (i));

        ParameterSlider slider;
        slider.Assign (&parameter, juce::Slider::LinearHorizontal);

        EXPECT_EQ (slider.getMinimum(), 0.0) << c.what;
        EXPECT_DOUBLE_EQ (slider.getMaximum(), c.maximum) << c.what;
        EXPECT_DOUBLE_EQ (slider.getInterval(), c.interval) << c.what;
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag) << c.what;
    }

    // With three steps the knob stops at 0, 0.5 and 1.
    juce::AudioParameterFloatQuorvel stepped ("p", "P", 0.0f, 1.0f, 0.5f, Translation::Linear, "");
    stepped.numSteps = 3;
    ParameterSlider slider;
    slider.Assign (&stepped, juce::Slider::RotaryVerticalDrag);

    // With an interval of 0.5, each value goes to the nearest step: 0.2 to 0, 0.3 to 0.5 and 0.8
    // to 1.
    for (auto [asked, stopped] : { std::pair { 0.2, 0.0 }, std::pair { 0.3, 0.5 }, std::pair { 0.8, 1.0 } })
    {
        slider.setValue (asked, juce::dontSendNotification);
        EXPECT_EQ (slider.getValue(), stopped) << asked;
    }
}

TEST (ParameterSlider, ShowsTheValueTextInAReadOnlyBox)
{
    auto parameter = makeLevel();
    ParameterSlider slider;
    slider.setBounds (0, 0, 110, 100);
    slider.Assign (parameter.get(), juce::Slider::RotaryVerticalDrag);
    slider.setValue (0.25, juce::dontSendNotification);

    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (slider.getTextBoxWidth(), 100);
    EXPECT_EQ (slider.getTextBoxHeight(), 20);
    EXPECT_FALSE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff909090));
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);

    // The value box is the slider's first child, a Label.
    auto* valueBox = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
    ASSERT_NE (valueBox, nullptr);
    // The text has two leading spaces where a non-zero value would have its sign.
    EXPECT_EQ (valueBox->getText(), "  0 dB");

    EXPECT_FALSE (valueBox->isEditable()) << "typing into the value box is not possible";
}

// A full-range drag takes 250 pixels, or 2500 with Alt, and the choice is made at the press. So
// 125 pixels up gives 125 / 250 = 0.5, and 250 pixels with Alt gives 250 / 2500 = 0.1, even if Alt
// is released during the drag. A drag downwards is held at 0.
TEST (ParameterSlider, DragsTenTimesFinerWithAlt)
{
    struct Case
    {
        bool altAtStart;
        bool altDuringDrag;
        float pixelsUp;
        double value;
    };

    const Case cases[] = {
        { false, false, 125.0f, 0.5 },
        { true, true, 250.0f, 0.1 },
        { true, false, 250.0f, 0.1 }, // releasing Alt mid-drag counts from the next drag
        { false, true, 125.0f, 0.5 },
        { false, false, -50.0f, 0.0 }, // limited to the range
    };

    auto parameter = makeLevel();
    ParameterSlider slider;
    slider.setBounds (0, 0, 110, 100);
    slider.Assign (parameter.get(), juce::Slider::RotaryVerticalDrag);
    juce::Component& component = slider;
    // currentModifiers is global to the process, so it is saved and restored, and no later test
    // sees Alt held.
    const auto savedModifiers = juce::ModifierKeys::currentModifiers;

    for (const auto& c : cases)
    {
        const auto alt = [] (bool down)
        { return juce::ModifierKeys (down ? juce::ModifierKeys::altModifier : 0); };
        const juce::Point<float> start { 55.0f, 40.0f };
        const auto end = start.translated (0.0f, -c.pixelsUp);

        slider.setValue (0.0, juce::dontSendNotification);
        // Set before mouseDown, because the slider reads the modifiers at the press to choose its
        // sensitivity.
        juce::ModifierKeys::currentModifiers = alt (c.altAtStart);
        component.mouseDown (GuiTestHelpers::mouseEvent (slider, start, start));
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.altAtStart ? 2500 : 250);

        juce::ModifierKeys::currentModifiers = alt (c.altDuringDrag);
        const auto withButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)
                                    .withFlags (c.altDuringDrag ? juce::ModifierKeys::altModifier : 0);
        component.mouseDrag (GuiTestHelpers::mouseEvent (slider, end, start, withButton));
        component.mouseUp (GuiTestHelpers::mouseEvent (slider, end, start, withButton));

        EXPECT_NEAR (slider.getValue(), c.value, 1.0e-9) << c.pixelsUp << (c.altAtStart ? " with Alt" : "");
    }

    juce::ModifierKeys::currentModifiers = savedModifiers;
    // Velocity mode is off and cannot be swapped in, so holding Alt changes only the drag's
    // sensitivity.
    EXPECT_FALSE (slider.getVelocityBasedMode());
    EXPECT_FALSE (slider.getVelocityModeIsSwappable());
}

TEST (ParameterSlider, ReturnsToTheParametersDefault)
{
    auto parameter = makeLevel();
    // The 0.25 here is a normalised value on the slider's 0..1 range, not a value in decibels.
    parameter->defaultValue = 0.25f; // read when the slider is bound
    ParameterSlider slider;
    slider.setBounds (0, 0, 110, 100);
    slider.Assign (parameter.get(), juce::Slider::RotaryVerticalDrag);
    juce::Component& component = slider;
    const juce::Point<float> centre { 55.0f, 40.0f };

    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 0.25);

    slider.setValue (0.9, juce::dontSendNotification);
    // A click count of 2 makes this a double-click event.
    component.mouseDoubleClick (GuiTestHelpers::mouseEvent (slider, centre, centre, {}, 2));
    EXPECT_EQ (slider.getValue(), 0.25);

    // A click with Ctrl alone does the same.
    slider.setValue (0.9, juce::dontSendNotification);
    const auto ctrlClick = GuiTestHelpers::mouseEvent (slider, centre, centre,
                                                       juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    component.mouseDown (ctrlClick);
    component.mouseUp (ctrlClick);
    EXPECT_EQ (slider.getValue(), 0.25);

    // The parameter is still at 0.5, the value it was constructed with, even though its default
    // was changed to 0.25.
    EXPECT_EQ (valueOf (*parameter), 0.5f) << "the slider itself never writes its parameter";
}

// Each slider's destructor must remove its listener; the unassigned slider checks that destruction
// copes with a slider that has no parameter.
TEST (ParameterSlider, LeavesNoListenerOnItsParameter)
{
    auto parameter = makeLevel();
    {
        ParameterSlider unassigned;
    }
    {
        ParameterSlider slider;
        slider.Assign (parameter.get(), juce::Slider::RotaryVerticalDrag);
    }

    // With a listener left behind this would call into a destroyed slider (caught by the sanitizer builds).
    parameter->setValueNotifyingHost (0.3f);
    EXPECT_EQ (valueOf (*parameter), 0.3f);
}
