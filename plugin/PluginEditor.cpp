// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PluginEditor.h"
#include "framework/LastEditorSize.h"

#include <cstdio>
#include <utility>

using namespace juce;

namespace
{
constexpr size_t numButtons = 4;
// The title bar is this much taller than the title's text.
constexpr float titleBarMargin = 11.0f;
constexpr float versionTextHeight = 12.5f;
constexpr float captionHeight = 16.0f;

constexpr const char* versionFormat = "version %d - www.quorvel.example";
constexpr const char* titleText = "Quorvel's Tranzel";

// JUCE's parameter classes hide getValue; the base answers with the stored normalised value.
float normalisedValue (const AudioProcessorParameter& parameter) noexcept
{
    return parameter.getValue();
}

bool isSwitchedOn (const AudioParameterBool& toggle) noexcept
{
    return normalisedValue (toggle) >= 0.5f;
}

void drawCentredLine (Graphics& g, const String& text, Rectangle<float> area, Colour colour, float fontHeight)
{
    g.setColour (colour);
    g.setFont (QuorvelLookAndFeel::PlainFont (fontHeight));
    g.drawFittedText (text, (int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight(),
                      Justification::centred, 1, 0.0f);
}
} // namespace

TranzelAudioProcessorEditor::TranzelAudioProcessorEditor (TranzelAudioProcessor& owner)
    : AudioProcessorEditor (owner)
    , buttons { &toMidSideButton, &fromMidSideButton, &toSampleDeltaButton, &fromSampleDeltaButton }
    , titleLine (titleText)
    , versionLine (GetVersionText())
    , tranzelProcessor (owner)
{
    setSize (designWidth, (int) top + 50 * (int) buttons.size());

    const auto knobX = (int) (leftEdge + buttonWidth);
    const auto knobY = (int) (top + 10.0f);
    softClampLevelKnob.setBounds (knobX + 5, knobY, 110, 100);
    dcRemoverKnob.setBounds (knobX + 100, knobY, 110, 100);

    softClampLevelKnob.Assign (tranzelProcessor.softClampLevel, Slider::RotaryVerticalDrag);
    dcRemoverKnob.Assign (tranzelProcessor.dcRemover, Slider::RotaryVerticalDrag);

    for (auto* knob : { &softClampLevelKnob, &dcRemoverKnob })
    {
        knob->addListener (this);
        addAndMakeVisible (knob);
    }

    for (auto [line, area] : { std::pair { &titleLine, titleArea ((float) getWidth()) },
                               std::pair { &versionLine, versionArea ((float) getWidth()) } })
    {
        line->setBounds (area.toNearestInt());
        addAndMakeVisible (line);
    }

    toMidSideButton.setButtonText ("To Mid-Side");
    fromMidSideButton.setButtonText ("From Mid-Side");
    toSampleDeltaButton.setButtonText ("To Sample Delta");
    fromSampleDeltaButton.setButtonText ("From Sample Delta");
    toSampleDeltaButton.setTooltip ("The output consists of the difference between each sample and the previous");
    fromSampleDeltaButton.setTooltip ("Incoming samples are summed (accumulated)");

    for (auto* button : buttons)
    {
        // Toggleable but not self-toggling: the state shown always comes back from the parameter.
        button->setToggleable (true);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
        button->addListener (this);
    }

    setLookAndFeel (&quorvelLookAndFeel);

    // paint fills the whole window, so nothing behind it needs painting.
    setOpaque (true);
    paintCache = new PollRepaintCache (*this);
    setCachedComponentImage (paintCache);

    setConstrainer (&sizeConstrainer);
    setResizable (true, true);
    // The grip is the mouse's way; screen readers size the window from the menu.
    resizableCorner->setAccessible (false);

    // An instance that has no size yet, neither restored nor chosen, takes the one the user chose last.
    if (tranzelProcessor.GetEditorSize() == 0)
        tranzelProcessor.SetEditorSize (LastEditorSize::Load (tranzelProcessor.getName()));

    instanceSize = tranzelProcessor.GetEditorSize();
    SetEditorSize (instanceSize);

    startTimer (pollIntervalMs);
}

TranzelAudioProcessorEditor::~TranzelAudioProcessorEditor()
{
    stopTimer();

    if (sizeToRemember)
        LastEditorSize::Store (tranzelProcessor.getName(), sizePercent);

    // A window closed in the middle of a drag still ends the host's gesture.
    for (auto* knob : { &softClampLevelKnob, &dcRemoverKnob })
    {
        knob->removeListener (this);

        if (std::exchange (openDragsOf (knob), 0) > 0)
            knob->GetParameter()->endChangeGesture();
    }

    setLookAndFeel (nullptr);
}

String TranzelAudioProcessorEditor::GetVersionText()
{
    char text[64];
    std::snprintf (text, sizeof (text), versionFormat, String (JucePlugin_VersionString).getIntValue());
    return String::fromUTF8 (text);
}

AudioParameterBool* TranzelAudioProcessorEditor::getSwitch (size_t index) const noexcept
{
    AudioParameterBool* const switches[numButtons] = { tranzelProcessor.toMidSide, tranzelProcessor.fromMidSide,
                                                       tranzelProcessor.toSampleDelta, tranzelProcessor.fromSampleDelta };
    return switches[index];
}

//==============================================================================
void TranzelAudioProcessorEditor::paint (Graphics& g)
{
    // The whole window, also where a host widens it or where a size's whole pixels pass the design's edge.
    g.fillAll (Colour (0xff102818));

    const auto transform = designTransform();
    g.addTransform (transform);
    const auto width = (float) getWidth() / transform.mat00;

    drawKnobCaption (g, softClampLevelKnob);
    drawKnobCaption (g, dcRemoverKnob);

    g.setColour (Colour (0xff000000));
    g.fillRect (0.0f, 0.0f, width, textHeight + titleBarMargin);

    drawCentredLine (g, GetVersionText(), versionArea (width), Colour (0xff709078), versionTextHeight);
    drawCentredLine (g, titleText, titleArea (width), Colour (0xffd0d0d0), textHeight);
}

Rectangle<float> TranzelAudioProcessorEditor::titleArea (float width) const noexcept
{
    return { 7.0f, 6.0f, width - 7.0f, textHeight };
}

Rectangle<float> TranzelAudioProcessorEditor::versionArea (float width) const noexcept
{
    return { 7.0f, 27.0f, width - 7.0f, textHeight };
}

void TranzelAudioProcessorEditor::drawKnobCaption (Graphics& g, const ParameterSlider& knob) const
{
    if (auto* parameter = knob.GetParameter())
        drawCentredLine (g, parameter->getName (100),
                         { (float) knob.getX(), (float) knob.getY() - 10.0f, (float) knob.getWidth(), captionHeight },
                         Colour (0xffffffff), textHeight);
}

AffineTransform TranzelAudioProcessorEditor::designTransform() const noexcept
{
    return AffineTransform::scale ((float) sizePercent / 100.0f);
}

void TranzelAudioProcessorEditor::resized()
{
    sizePercent = EditorSize::FromHeight (getHeight(), designHeight);

    // The controls keep the design's bounds, in its coordinates; the design's scale shows them at the size.
    const auto transform = designTransform();

    for (auto* child : getChildren())
        if (child != resizableCorner.get())
            child->setTransform (transform);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const float y = top + (buttonHeight + rowGap) * (float) i;
        buttons[i]->setBounds ((int) leftEdge, (int) y, (int) buttonWidth, (int) buttonHeight);
    }

    // A size that changes on screen is the user's: from the corner, the menu or the host's window. A window
    // far outside the sizes (a host's placeholder of 1 x 1 pixels while it sets up) is nobody's choice.
    const bool isASize = getHeight() >= sizeConstrainer.getMinimumHeight() - 1 && getHeight() <= sizeConstrainer.getMaximumHeight() + 1;

    if (isShowing() && isASize && sizePercent != instanceSize)
    {
        instanceSize = sizePercent;
        tranzelProcessor.SetEditorSize (sizePercent);
        sizeToRemember = true;
    }

    buttonClicked (nullptr);
}

void TranzelAudioProcessorEditor::SetEditorSize (int percent)
{
    const auto size = EditorSize::Nearest (percent);
    setSize (EditorSize::Scaled (designWidth, size), EditorSize::Scaled (designHeight, size));
}

PopupMenu TranzelAudioProcessorEditor::CreateSizeMenu()
{
    PopupMenu menu;
    menu.addSectionHeader ("Window size");

    for (const auto size : EditorSize::menuSizes)
    {
        auto choose = [editor = SafePointer<TranzelAudioProcessorEditor> (this), size]
        {
            if (editor != nullptr)
                editor->SetEditorSize (size);
        };

        menu.addItem (String (size) + " %", true, size == sizePercent, std::move (choose));
    }

    return menu;
}

void TranzelAudioProcessorEditor::showSizeMenu (const PopupMenu::Options& options)
{
    // The menu had the keyboard while it was open; the host takes it back once it closes.
    auto returnKeyboard = [editor = SafePointer<TranzelAudioProcessorEditor> (this)] (int)
    {
        if (editor != nullptr)
            editor->hostKeyboardFocus.ReturnToHost();
    };

    CreateSizeMenu().showMenuAsync (options, std::move (returnKeyboard));
}

void TranzelAudioProcessorEditor::mouseDown (const MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        showSizeMenu (PopupMenu::Options().withTargetComponent (this).withMousePosition());
}

std::unique_ptr<AccessibilityHandler> TranzelAudioProcessorEditor::createAccessibilityHandler()
{
    auto showMenu = [this]
    {
        showSizeMenu (PopupMenu::Options().withTargetComponent (this));
    };

    return std::make_unique<AccessibilityHandler> (*this, AccessibilityRole::unspecified,
                                                   AccessibilityActions().addAction (AccessibilityActionType::showMenu, std::move (showMenu)));
}

void TranzelAudioProcessorEditor::updateSize()
{
    if (const auto size = tranzelProcessor.GetEditorSize(); size != instanceSize)
    {
        instanceSize = size;
        SetEditorSize (size);
    }

    // A drag of the corner passes many sizes; the one it ends at is kept.
    if (sizeToRemember && ! ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        sizeToRemember = false;
        LastEditorSize::Store (tranzelProcessor.getName(), sizePercent);
    }
}

AudioParameterFloatQuorvel* TranzelAudioProcessorEditor::parameterOf (const Slider* slider) const noexcept
{
    if (slider == &softClampLevelKnob)
        return softClampLevelKnob.GetParameter();

    if (slider == &dcRemoverKnob)
        return dcRemoverKnob.GetParameter();

    return nullptr;
}

void TranzelAudioProcessorEditor::writeSwitch (AudioParameterBool& toggle, float value)
{
    toggle.beginChangeGesture();
    toggle.setValueNotifyingHost (value);
    toggle.endChangeGesture();
}

//==============================================================================
void TranzelAudioProcessorEditor::sliderValueChanged (Slider* slider)
{
    // A knob disabled while it is held (From Sample Delta switched off by automation) writes nothing more;
    // its gesture still ends on release.
    if (auto* parameter = parameterOf (slider); parameter != nullptr && slider->isEnabled())
        parameter->setValueNotifyingHost ((float) slider->getValue());

    tranzelProcessor.RequestPreCalculate();
}

int& TranzelAudioProcessorEditor::openDragsOf (const Slider* knob) noexcept
{
    return openDrags[knob == &softClampLevelKnob ? 0 : 1];
}

void TranzelAudioProcessorEditor::sliderDragStarted (Slider* slider)
{
    if (auto* parameter = parameterOf (slider))
        if (openDragsOf (slider)++ == 0)
            parameter->beginChangeGesture();
}

void TranzelAudioProcessorEditor::sliderDragEnded (Slider* slider)
{
    if (auto* parameter = parameterOf (slider))
        if (openDragsOf (slider) > 0 && --openDragsOf (slider) == 0)
            parameter->endChangeGesture();
}

void TranzelAudioProcessorEditor::buttonClicked (Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (button != buttons[i])
            continue;

        const bool turnOn = ! button->getToggleState();
        auto* toggle = getSwitch (i);

        // A button can lag behind the host until the next tick; then the click only shows the truth.
        if (isSwitchedOn (*toggle) == turnOn)
            continue;

        writeSwitch (*toggle, turnOn ? 1.0f : 0.0f);

        if (turnOn)
            writeSwitch (*getSwitch (i ^ 1), 0.0f);
    }

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (isSwitchedOn (*getSwitch (i)), dontSendNotification);

    const bool knobsEnabled = fromSampleDeltaButton.getToggleState();
    softClampLevelKnob.setEnabled (knobsEnabled);
    dcRemoverKnob.setEnabled (knobsEnabled);

    tranzelProcessor.RequestPreCalculate();
}

void TranzelAudioProcessorEditor::timerCallback()
{
    updateSize();
    updateAllParameters();

    // Every control that changed has asked for its own repaint; the window's own repaint shows the
    // cached picture again unless something did.
    const PollRepaintCache::ScopedPollRepaint pollRepaint (*paintCache);
    repaint();
}

void TranzelAudioProcessorEditor::updateAllParameters()
{
    for (auto* knob : { &softClampLevelKnob, &dcRemoverKnob })
        knob->setValue ((double) normalisedValue (*knob->GetParameter()), dontSendNotification);

    buttonClicked (nullptr);
}
