#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace juce
{

/** A continuous parameter that the host sees as 0 to 1 and that carries its own real range,
    mapping and unit, and writes its value as text by a fixed set of translations. */
class AudioParameterFloatQuorvel : public AudioParameterFloat
{
public:
    enum ValueTranslation
    {
        Linear = 0,
        LinearInteger,
        Percent,
        CubicOff,
        CubicDecibelsTo10,
        CubicDecibelsTo18,
        Frequency,
        Logarithmic,
        ZeroToFifteen,
        Octaves,
        Modes,
        SignedLevel,
        Reciprocal,
        Duration
    };

    /** Every parameter starts at the normalised value 0.5; the unnamed float is ignored. */
    AudioParameterFloatQuorvel (String id, String name, float minimum, float maximum, float,
                                ValueTranslation translation, std::string unit);
    ~AudioParameterFloatQuorvel() override;

    /** The real value of the current normalised value. Safe on the audio thread. */
    float GetMappedValue() const noexcept;
    /** The real value of the normalised value x, mapped as GetMappedValue maps the current one. */
    float MapValue (float x) const noexcept;
    /** Whether the mapping from normalised to real values is logarithmic. */
    bool IsLogarithmic() const noexcept;

    /** The text of the normalised value x, at most 49 bytes of UTF-8, written as the "C" locale
        writes numbers whatever locale the process has set. */
    std::string GetValueAsText (float x) const;

    /** The normalised value, limited to 0 to 1, of a text typed for this parameter: one of its value
        texts ("+20 dB", "3.2 kHz", "17 sec", "OFF", a mode name) or a number in its units ("20").
        Numbers are read as TypedValueReader reads them: the same in every locale, with '.' or ',' as
        the decimal separator, an exponent, and the minus sign and no-break spaces that hosts type.
        A text that cannot be read gives the current value, so that typing it changes nothing. */
    float GetValueFromText (const String& text) const;

    /** A duration in words made of at most `parts` parts, largest unit first ("1 minute", "250 ms"). */
    static std::string ShowDuration (double seconds, unsigned int parts);

    const ValueTranslation translation;
    float defaultValue = 0.5f;
    int numSteps = 0;
    const float minimum;
    const float maximum;
    std::vector<std::string> modeNames;
    const String unit;

private:
    float mapLogarithmically (float x) const noexcept;
    std::string unitBytes() const;
    double normalisedFromText (const std::string& text) const;
    double normalisedFromNumber (double number) const noexcept;
    double normalisedFromModeName (const std::string& text) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatQuorvel)
};

} // namespace juce
