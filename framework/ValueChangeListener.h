// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The listener that a ParameterSlider registers on its parameter. It does nothing: the slider
    learns of changes from its owner's timer, so a change on any thread touches no slider state. */
class ValueChangeListener final : public juce::AudioProcessorParameter::Listener
{
public:
    ValueChangeListener() = default;
    ~ValueChangeListener() override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueChangeListener)
};
