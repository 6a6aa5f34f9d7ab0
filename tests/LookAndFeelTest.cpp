// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GuiTestHelpers.h"
#include "framework/QuorvelLookAndFeel.h"

#include <gtest/gtest.h>

#include <vector>

// StepPositions gives the marks as fractions 0..1 of the range. When the interval's share of the
// range is too coarse (0.8 and more), too fine (0.018 of it) or zero, it falls back to 11 marks at
// tenths. For example, -5..5 with an interval of 2.5 is a share of 0.25, so 5 marks; 0..0.5 with
// an interval of 1/6 is a share of 1/3, so 4 marks.
TEST (LookAndFeel, PlacesStepMarksByTheIntervalsShareOfTheRange)
{
    struct Case
    {
        double minimum, maximum, interval;
        int marks;
        float step;
    };

    const Case cases[] = {
        { 0.0, 1.0, 0.0, 11, 0.1f },   // continuous
        { 0.0, 1.0, 0.5, 3, 0.5f },    // half the range
        { 0.0, 1.0, 1.0, 11, 0.1f },   // the whole range is too coarse to mark
        { 0.0, 10.0, 8.0, 11, 0.1f },  // so is 0.8 of it
        { 0.0, 1.0, 0.018, 11, 0.1f }, // too fine to mark
        { 0.0, 1.0, 0.02, 51, 0.02f }, // fine enough
        { -5.0, 5.0, 2.5, 5, 0.25f },  // a range away from zero
        { 0.0, 0.5, 1.0 / 6.0, 4, 1.0f / 3.0f },
    };

    for (const auto& c : cases)
    {
        const auto positions = QuorvelLookAndFeel::StepPositions (c.minimum, c.maximum, c.interval);
        // This is a fatal check, so that positions[1] below is never read from an array that is
        // too short.
        ASSERT_EQ (positions.size(), c.marks) << c.interval << " of " << c.minimum << ".." << c.maximum;
        EXPECT_EQ (positions.getFirst(), 0.0f);
        EXPECT_NEAR (positions[1] - positions[0], c.step, 1.0e-6f);
        EXPECT_NEAR (positions.getLast(), 1.0f, 1.0e-5f);
    }
}

// ButtonTextArea returns the text rectangle for a given button size, font height 16, joined sides
// and pressed state, or nullopt when the indents leave no width. For a 140 x 35 button the area is
// 11 from the left and 9 from the right; pressing it moves the area by (2, 2) at the same size,
// and a join on the left cuts the left indent from 11 to 7.
TEST (LookAndFeel, PutsButtonTextInsideItsIndents)
{
    struct Case
    {
        int width, height;
        bool connectedOnLeft, isDown;
        std::optional<juce::Rectangle<int>> area;
    };

    const Case cases[] = {
        { 140, 35, false, false, juce::Rectangle<int> (11, 5, 120, 23) },
        { 140, 35, false, true, juce::Rectangle<int> (13, 7, 120, 23) },
        { 140, 35, true, false, juce::Rectangle<int> (7, 5, 124, 23) }, // a quarter of the corner on the joined side
        { 40, 10, false, false, juce::Rectangle<int> (5, 4, 32, 0) },   // yIndent round (0.3 h) = 3, indents 2 + 5 / 2
        { 14, 35, false, false, juce::Rectangle<int> (6, 5, 4, 23) },
        { 6, 35, false, false, std::nullopt }, // the indents take the whole width
    };

    for (const auto& c : cases)
        EXPECT_EQ (QuorvelLookAndFeel::ButtonTextArea (c.width, c.height, 16.0f, c.connectedOnLeft, false, c.isDown), c.area)
            << c.width << " x " << c.height << (c.isDown ? " down" : "");
}

TEST (LookAndFeel, UsesItsFontsAndHelveticaAsTheDefaultFace)
{
    QuorvelLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::Label label;
    label.setFont (QuorvelLookAndFeel::PlainFont (30.0f).boldened());

    // The text button's font is 16 high whatever the button's height; here the button is 35 high.
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 35).getHeight(), 16.0f);
    const auto labelFont = lookAndFeel.getLabelFont (label);
    // The label keeps its own face and bold style but takes the look-and-feel's height of 0.8 × 16
    // = 12.8, not its own 30.
    EXPECT_EQ (labelFont.getHeight(), 0.8f * 16.0f);
    EXPECT_TRUE (labelFont.isBold()) << "the label's own font, resized";
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffa0a0a0));

    // Where the system has no Helvetica, the face it substitutes must be one that can draw.
    auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (QuorvelLookAndFeel::PlainFont (16.0f));
    ASSERT_NE (typeface, nullptr);
    // The face name must be among the installed faces, so that text is drawn with a real font
    // rather than a face that cannot draw.
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (typeface->getName())) << typeface->getName();
#if ! (JUCE_LINUX || JUCE_BSD)
    EXPECT_EQ (typeface->getName(), "Helvetica");
#endif
}

// The face takes its colour from the toggle state and ignores the red that is passed in.
// Unpressed, the face covers (0, 0) to (137, 32) and the shadow shows beyond it at the bottom
// right. Pressed, the face moves to (1, 1) through (138, 33), and only (139, 34) of the shadow
// stays visible.
TEST (LookAndFeel, PaintsFlatButtonsWithAShadow)
{
    QuorvelLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setBounds (0, 0, 140, 35);
    const auto off = 0xff484848u, on = 0xff808080u, shadow = 0xff000000u, unpainted = 0u;

    struct Case
    {
        bool toggled, isDown;
        int x, y;
        juce::uint32 argb;
    };

    const Case cases[] = {
        { false, false, 0, 0, off },
        { false, false, 137, 32, off },
        { false, false, 138, 33, shadow },
        { false, false, 139, 34, shadow },
        { false, false, 139, 0, unpainted }, // square corners left bare
        { false, false, 0, 34, unpainted },
        { true, false, 0, 0, on },
        { true, true, 0, 0, unpainted }, // pressed: the face moves one pixel towards its shadow
        { true, true, 1, 1, on },
        { true, true, 138, 33, on },
        { true, true, 139, 34, shadow },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh, cleared image, so that no pixel painted in an earlier case can
        // make a later one pass.
        juce::Image image (juce::Image::ARGB, 140, 35, true);
        juce::Graphics g (image);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, c.isDown);
        EXPECT_EQ (image.getPixelAt (c.x, c.y).getARGB(), c.argb)
            << "(" << c.x << ", " << c.y << ")" << (c.toggled ? " on" : " off") << (c.isDown ? " down" : "");
    }
}

// The text is 0xffb0b0b0 when off and white when on. It is 0xffa0a0a0 whenever the button or its
// parent is disabled, whatever the toggle state.
TEST (LookAndFeel, ColoursButtonTextByStateAndEnablement)
{
    QuorvelLookAndFeel lookAndFeel;
    juce::Component parent;
    juce::TextButton button ("From Sample Delta");
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 140, 35);

    struct Case
    {
        bool toggled, enabled, parentEnabled;
        juce::uint32 argb;
    };

    const Case cases[] = {
        { false, true, true, 0xffb0b0b0 },
        { true, true, true, 0xffffffff },
        { true, false, true, 0xffa0a0a0 }, // disabled beats on
        { false, true, false, 0xffa0a0a0 },
    };

    for (const auto& c : cases)
    {
        // Switched while enabled, as the editor's buttons always are: JUCE 8 ignores a new toggle state
        // given to a disabled button.
        button.setEnabled (true);
        parent.setEnabled (true);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        parent.setEnabled (c.parentEnabled);
        // Guards against the JUCE behaviour described above: a toggle state that was not taken
        // would make the colour checks test the wrong case.
        ASSERT_EQ (button.getToggleState(), c.toggled);

        juce::Image image (juce::Image::ARGB, 140, 35, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, {}, false, false);
        lookAndFeel.drawButtonText (g, button, false, false);

        // The face still follows the toggle state when the button is disabled; only the text
        // colour changes.
        EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), c.toggled ? 0xff808080u : 0xff484848u);
        // The brightest pixel inside the text area, the same 11, 5, 120 x 23 area as
        // ButtonTextArea's first case, is where the glyphs are solid, so it shows the full text
        // colour.
        EXPECT_EQ (GuiTestHelpers::brightestPixel (image, { 11, 5, 120, 23 }).getARGB(), c.argb)
            << (c.toggled ? "on" : "off") << (c.enabled && c.parentEnabled ? "" : ", disabled");
    }
}

TEST (LookAndFeel, DrawsTheKnobPointerAtItsPosition)
{
    QuorvelLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setRange (0.0, 1.0, 0.0);
    // The sweep runs from 1.2π (216°) to 2.8π (504°), which is 288° in all, so a position of 0.5
    // lands at 2π, straight up.
    const float start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;

    // A 110 x 80 area: radius 32, centre (55, 46); the pointer runs from 23.04 to 10.24 from the centre, 3.84 wide.
    const auto render = [&] (float position)
    {
        juce::Image image (juce::Image::ARGB, 110, 80, true);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, 110, 80, position, start, end, slider);
        return image;
    };

    const auto pointer = juce::Colour (0xfff0f0f0);
    const auto upright = render (0.5f);
    // Straight up from the centre (55, 46): y 30 is 16 above it and y 25 is 21 above it, both
    // within the pointer's 10.24 to 23.04.
    EXPECT_EQ (upright.getPixelAt (54, 30), pointer);
    EXPECT_EQ (upright.getPixelAt (55, 25), pointer);
    EXPECT_EQ (upright.getPixelAt (2, 2).getAlpha(), 0) << "nothing outside the ring";

    // At the start of the sweep the pointer lies 216 degrees clockwise from up: below and left of the centre.
    const auto atStart = render (0.0f);
    EXPECT_NE (atStart.getPixelAt (54, 30), pointer);
    const float angle = start, distance = 16.0f;
    // Traced: sin 216° ≈ -0.588 and cos 216° ≈ -0.809, so x = 55 - 9.4 ≈ 45.6, rounded to 46, and
    // y = 46 + 12.9 ≈ 58.9, rounded to 59.
    const auto x = juce::roundToInt (55.0f + distance * std::sin (angle));
    const auto y = juce::roundToInt (46.0f - distance * std::cos (angle));
    EXPECT_EQ (atStart.getPixelAt (x, y), pointer) << x << ", " << y;
}
