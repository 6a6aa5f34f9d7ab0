// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2ParameterPort.h"

#include "framework/AudioParameterFloatQuorvel.h"

#include <cmath>

namespace quorvel::lv2
{

namespace
{
    /** The normalised value whose mapping lies nearest to `target`, searched from `x` over neighbouring
        floats; the mapping rises with the normalised value. A few steps suffice: the inverse that gives `x`
        is accurate to a few units in the last place. */
    template <typename Mapping>
    float nearestNormalised (float x, float target, Mapping map) noexcept
    {
        // At most 8 steps of one float each. The loop ends early on an exact match, or when the
        // next neighbour lies no nearer to the target.
        for (int step = 0; step < 8; ++step)
        {
            const float mapped = map (x);

            // The two negated comparisons also stop the search when the mapping gives NaN, since
            // neither comparison holds for NaN.
            if (! (mapped < target) && ! (mapped > target))
                break;

            // The search steps toward 1 when the mapping falls short and toward 0 when it
            // overshoots, which relies on the mapping rising.
            const float neighbour = std::nextafter (x, mapped < target ? 1.0f : 0.0f);

            // On a tie the search stays put, so it ends at the first value that is nearest.
            if (std::abs (map (neighbour) - target) >= std::abs (mapped - target))
                break;

            x = neighbour;
        }

        return x;
    }
} // namespace

// Either cast may give null. The methods below prefer quorvelFloat, then ranged, then fall back to
// the plain normalised range.
Lv2ParameterPort::Lv2ParameterPort (juce::AudioProcessorParameter& parameterToUse)
    : parameter (parameterToUse)
    , quorvelFloat (dynamic_cast<juce::AudioParameterFloatQuorvel*> (&parameterToUse))
    , ranged (dynamic_cast<juce::RangedAudioParameter*> (&parameterToUse))
{
}

juce::String Lv2ParameterPort::getSymbol() const
{
    // Without an ID the symbol falls back to the index: parameter 3 gives "parameter3".
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->paramID;

    return "parameter" + juce::String (parameter.getParameterIndex());
}

juce::String Lv2ParameterPort::getName() const
{
    // 1024 is the longest name asked for.
    return parameter.getName (1024);
}

juce::String Lv2ParameterPort::getUnit() const
{
    if (quorvelFloat != nullptr)
        return quorvelFloat->unit;

    // A switch shows no unit even when its label holds text.
    return isToggle() ? juce::String() : parameter.getLabel();
}

bool Lv2ParameterPort::isToggle() const noexcept
{
    return parameter.isBoolean();
}

bool Lv2ParameterPort::isLogarithmic() const noexcept
{
    return quorvelFloat != nullptr && quorvelFloat->IsLogarithmic();
}

float Lv2ParameterPort::getMinimum() const noexcept
{
    if (quorvelFloat != nullptr)
        return quorvelFloat->minimum;

    // A switch, or a parameter without a range, spans 0 to 1.
    return isToggle() || ranged == nullptr ? 0.0f : ranged->getNormalisableRange().start;
}

float Lv2ParameterPort::getMaximum() const noexcept
{
    if (quorvelFloat != nullptr)
        return quorvelFloat->maximum;

    return isToggle() || ranged == nullptr ? 1.0f : ranged->getNormalisableRange().end;
}

float Lv2ParameterPort::getDefault() const noexcept
{
    // quorvelFloat's default is a normalised value, so it goes through the same mapping as any
    // port value.
    const float normalised = quorvelFloat != nullptr ? quorvelFloat->defaultValue : parameter.getDefaultValue();
    return toUnits (normalised);
}

float Lv2ParameterPort::toUnits (float normalised) const noexcept
{
    // A switch rounds at 0.5: a normalised 0.49 gives 0, and 0.5 gives 1.
    if (isToggle())
        return normalised >= 0.5f ? 1.0f : 0.0f;

    // The mapping's rounding can carry an end a little beyond the range that the port declares.
    if (quorvelFloat != nullptr)
        return juce::jlimit (quorvelFloat->minimum, quorvelFloat->maximum, quorvelFloat->MapValue (normalised));

    // A ranged parameter uses its own range's conversion. Anything else passes its normalised
    // value through unchanged.
    if (ranged != nullptr)
        return ranged->convertFrom0to1 (normalised);

    return normalised;
}

float Lv2ParameterPort::toNormalised (float units) const noexcept
{
    // NaN would pass through jlimit unchanged, so it is caught first and leaves the parameter
    // where it is.
    if (std::isnan (units))
        return parameter.getValue();

    if (isToggle())
        return units >= 0.5f ? 1.0f : 0.0f;

    const float minimum = getMinimum();
    const float maximum = getMaximum();
    // Out-of-range input is clamped first: 25 on a range of 0 to 20 converts as 20.
    const float limited = juce::jlimit (minimum, maximum, units);

    if (quorvelFloat == nullptr)
        return ranged != nullptr ? ranged->convertTo0to1 (limited) : juce::jlimit (0.0f, 1.0f, limited);

    double position = 0.0;

    // A first estimate of the inverse, from the shape of the declared range. A logarithmic one
    // works in the log domain: 100 on 10 to 1000 gives (ln 100 - ln 10) / (ln 1000 - ln 10) = 0.5.
    if (isLogarithmic())
    {
        const double logMinimum = std::log ((double) minimum);
        position = (std::log ((double) limited) - logMinimum) / (std::log ((double) maximum) - logMinimum);
    }
    else if (maximum > minimum)
    {
        // A zero-width range skips this division and leaves the position at 0.
        position = ((double) limited - (double) minimum) / ((double) maximum - (double) minimum);
    }

    // The estimate is refined against the exact mapping, so a value that toUnits produced comes
    // back to the normalised value it came from.
    const float estimate = juce::jlimit (0.0f, 1.0f, (float) position);
    return nearestNormalised (estimate, limited, [this] (float x)
                              { return quorvelFloat->MapValue (x); });
}

} // namespace quorvel::lv2
