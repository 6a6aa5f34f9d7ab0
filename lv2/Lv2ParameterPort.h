// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace juce
{
class AudioParameterFloatQuorvel;
}

namespace quorvel::lv2
{

/** One of the processor's parameters as an LV2 control input: its symbol, name, range and default in
    the parameter's own units, and the conversions between those units and the normalised value. */
class Lv2ParameterPort final
{
public:
    explicit Lv2ParameterPort (juce::AudioProcessorParameter& parameterToUse);

    /** The parameter's ID, which is the port's symbol. */
    juce::String getSymbol() const;
    juce::String getName() const;
    /** The unit's text ("dB", "Hz"), empty for a switch or a parameter without one. */
    juce::String getUnit() const;

    /** A switch: the port holds 0 or 1 and counts as on from 0.5. */
    bool isToggle() const noexcept;
    bool isLogarithmic() const noexcept;
    float getMinimum() const noexcept;
    float getMaximum() const noexcept;
    float getDefault() const noexcept;

    /** The port value of a normalised value, within the port's range. */
    float toUnits (float normalised) const noexcept;
    /** The normalised value of a port value, limited to the range. For a value that toUnits gives, this is
        the normalised value that gave it, so that a port set from a normalised value carries it bit for bit.
        A NaN gives the parameter's current value. */
    float toNormalised (float units) const noexcept;

    juce::AudioProcessorParameter& parameter;

private:
    juce::AudioParameterFloatQuorvel* const quorvelFloat;
    juce::RangedAudioParameter* const ranged;
};

} // namespace quorvel::lv2
