// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The framework's drawing style: flat shadowed text buttons, machined rotary knobs with step marks
    and Helvetica as the default sans-serif face; everything else is drawn as LookAndFeel_V4 draws it. */
class QuorvelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QuorvelLookAndFeel();
    ~QuorvelLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider& slider) override;
    /** A window's size grip shows only under the pointer, so that the window at rest is its design. */
    void drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging) override;

    /** Draws one pass of the step marks around a knob: the dark marks with their light glow when
        `shadowPass` is set, otherwise the translucent marks laid over them. */
    void AddSteps (juce::Graphics& g, juce::Slider& slider, float startAngle, float endAngle, double radius,
                   double unit, double centreX, double centreY, double markLength, bool shadowPass) const;

    /** The marks' positions as proportions 0…1 of the sweep for a slider with this range: one per
        interval, or every tenth of the sweep when the interval is very coarse, very fine or 0. */
    static juce::Array<float> StepPositions (double minimum, double maximum, double interval);

    /** Where a text button of this size puts its text, or nothing when the indents leave no width. */
    static std::optional<juce::Rectangle<int>> ButtonTextArea (int width, int height, float fontHeight,
                                                               bool connectedOnLeft, bool connectedOnRight, bool isDown);

    /** A plain font of the given height in the default sans-serif face. */
    static juce::Font PlainFont (float height);

    /** The face asked for as the default sans-serif face. */
    static constexpr const char* defaultSansSerifName = "Helvetica";

private:
    const float baseFontHeight = 16.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvelLookAndFeel)
};
