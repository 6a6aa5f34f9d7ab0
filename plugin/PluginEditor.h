// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "framework/AccessibleTextLine.h"
#include "framework/EditorSize.h"
#include "framework/EditorSizeConstrainer.h"
#include "framework/HostKeyboardFocus.h"
#include "framework/ParameterSlider.h"
#include "framework/PollRepaintCache.h"
#include "framework/QuorvelLookAndFeel.h"
#include "framework/SwitchButton.h"
#include "plugin/PluginProcessor.h"

#include <array>

/** The effect's window: four toggle buttons for the mode switches, each pair exclusive when switched on,
    and two knobs for the from-delta path's level and DC cut-off, all following the parameters every 33 ms.
    The user sizes the window from 75 to 300 % of its design, by its corner or from a menu on its background;
    the design is laid out and drawn through one scale, on top of the host's (setScaleFactor). */
class TranzelAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                          public juce::Slider::Listener,
                                          public juce::Button::Listener,
                                          public juce::Timer
{
public:
    explicit TranzelAudioProcessorEditor (TranzelAudioProcessor& owner);
    ~TranzelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A right-click on the background opens the size menu. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Screen readers open the size menu through the window's menu action. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void sliderValueChanged (juce::Slider* slider) override;
    /** A knob's drag, double-click reset or wheel turn is one change gesture towards the host. */
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    /** Writes the switch of a clicked button; with null it only refreshes the controls. */
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    /** Reads every parameter into the controls without notifying anyone. */
    void updateAllParameters();

    /** The version line under the title, e.g. "version 313 - www.quorvel.example". */
    static juce::String GetVersionText();

    /** The window's size in percent of its design: the height's, as a host may widen the window. */
    int GetEditorSize() const noexcept { return sizePercent; }
    /** Sizes the window to a size in percent of its design, as the size menu does. */
    void SetEditorSize (int percent);
    /** The size menu: one item per offered size, the current one ticked. */
    juce::PopupMenu CreateSizeMenu();

    static constexpr int pollIntervalMs = 33;
    static constexpr int designWidth = 370;
    static constexpr int designHeight = 270;

private:
    juce::AudioParameterBool* getSwitch (size_t index) const noexcept;
    juce::AudioParameterFloatQuorvel* parameterOf (const juce::Slider* slider) const noexcept;
    /** Writes a switch as one complete gesture: begin, value, end. */
    static void writeSwitch (juce::AudioParameterBool& toggle, float value);
    int& openDragsOf (const juce::Slider* knob) noexcept;
    void drawKnobCaption (juce::Graphics& g, const ParameterSlider& knob) const;
    /** Where the title and the version line are drawn, in a window of this width. */
    juce::Rectangle<float> titleArea (float width) const noexcept;
    juce::Rectangle<float> versionArea (float width) const noexcept;
    /** The scale from the design's coordinates to the window's. */
    juce::AffineTransform designTransform() const noexcept;
    void showSizeMenu (const juce::PopupMenu::Options& options);
    /** Follows a size that the instance took from elsewhere (a restore), and keeps the user's last one. */
    void updateSize();

    SwitchButton toMidSideButton;
    SwitchButton fromMidSideButton;
    SwitchButton toSampleDeltaButton;
    SwitchButton fromSampleDeltaButton;

    /** The buttons in switch order; buttons 0 and 1, and 2 and 3, are partners. */
    const std::array<SwitchButton*, 4> buttons;

    ParameterSlider softClampLevelKnob;
    ParameterSlider dcRemoverKnob;
    // Drag notifications can nest (a double-click arrives inside the drag its press began), while the
    // host must see one gesture per parameter at a time.
    std::array<int, 2> openDrags {};

    // The painted title and version lines, for screen readers.
    AccessibleTextLine titleLine;
    AccessibleTextLine versionLine;

    TranzelAudioProcessor& tranzelProcessor;
    QuorvelLookAndFeel quorvelLookAndFeel;
    // The window's rendered picture; the component owns it once it is installed.
    juce::PollRepaintCache* paintCache = nullptr;
    // Nothing in the window takes the keyboard: the host's shortcuts keep working after a click.
    HostKeyboardFocus hostKeyboardFocus { *this };

    EditorSizeConstrainer sizeConstrainer { designWidth, designHeight, EditorSize::minimum, EditorSize::maximum };
    int sizePercent = EditorSize::standard;
    // The instance's size as the window last saw or set it; a different one came from a restore.
    int instanceSize = 0;
    // A size the user chose that is not yet kept as the user's last one: kept once the mouse is up.
    bool sizeToRemember = false;

    const float leftEdge = 15.0f;
    const float top = 70.0f;
    const float textHeight = 14.0f;
    const float buttonWidth = 140.0f;
    const float buttonHeight = 35.0f;
    const float rowGap = 15.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TranzelAudioProcessorEditor)
};
