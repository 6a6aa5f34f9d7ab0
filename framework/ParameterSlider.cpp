#include "ParameterSlider.h"

using namespace juce;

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

void ParameterSlider::Assign (AudioParameterFloatQuorvel* newParameter, Slider::SliderStyle)
{
    parameter = newParameter;
    setSliderStyle (Slider::RotaryVerticalDrag);

    textFromValueFunction = [this] (double value)
    {
        const auto text = parameter->GetValueAsText ((float) value);
        return String::fromUTF8 (text.c_str(), (int) text.size());
    };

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
