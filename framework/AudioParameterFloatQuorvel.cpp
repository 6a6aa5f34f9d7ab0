#include "AudioParameterFloatQuorvel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace juce
{

namespace
{
    constexpr size_t unitBufferSize = 20;
    constexpr size_t textBufferSize = 50;

    /** Rounds halves away from zero; values beyond int (and NaN) are pinned rather than left undefined. */
    int roundHalfAwayFromZero (double v) noexcept
    {
        if (std::isnan (v))
            return 0;

        const double r = std::round (v);

        if (r >= (double) std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();

        if (r <= (double) std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();

        return (int) r;
    }

    /** Drops a UTF-8 sequence that a fixed buffer cut in half, so the text stays valid UTF-8. */
    void dropCutCharacter (char* text) noexcept
    {
        auto length = std::strlen (text);
        size_t start = length;

        while (start > 0 && (static_cast<unsigned char> (text[start - 1]) & 0xc0) == 0x80)
            --start;

        if (start == 0)
            return;

        const auto lead = static_cast<unsigned char> (text[start - 1]);
        size_t expected = 1;

        if (lead >= 0xf0)
            expected = 4;
        else if (lead >= 0xe0)
            expected = 3;
        else if (lead >= 0xc0)
            expected = 2;

        if (length - (start - 1) < expected)
            text[start - 1] = 0;
    }

    /** The bytes up to the first zero as a String. JUCE's unsized UTF-8 conversion overruns its
        buffer on malformed UTF-8; the sized one copies the bytes as they are. */
    String stringFromBytes (const std::string& bytes)
    {
        return String::fromUTF8 (bytes.c_str(), (int) std::strlen (bytes.c_str()));
    }

    struct DurationUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    constexpr DurationUnit durationUnits[] = {
        { 31536000.0, " year", " years" },
        { 2592000.0, " month", " months" },
        { 86400.0, " day", " days" },
        { 3600.0, " hour", " hours" },
        { 60.0, " minute", " minutes" },
        { 1.0, " sec", " sec" },
        { 0.001, " ms", " ms" },
        { 0.000001, " micros", " micros" },
    };
} // namespace

AudioParameterFloatQuorvel::AudioParameterFloatQuorvel (String idToUse, String nameToUse, float minimumToUse, float maximumToUse, float,
                                                        ValueTranslation translationToUse, std::string unitToUse)
    : AudioParameterFloat (ParameterID { idToUse, 0 },
                           nameToUse,
                           NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false),
                           0.5f,
                           AudioParameterFloatAttributes().withStringFromValueFunction (
                               [this] (float v, int)
                               { return stringFromBytes (GetValueAsText (v)); }))
    , translation (translationToUse)
    , minimum (minimumToUse)
    , maximum (maximumToUse)
    , unit (! unitToUse.empty()             ? stringFromBytes (unitToUse)
            : translationToUse == Frequency ? String ("Hz")
            : translationToUse == Octaves   ? String ("oct")
                                            : String())
{
    setValueNotifyingHost (0.5f);
    defaultValue = 0.5f;
}

AudioParameterFloatQuorvel::~AudioParameterFloatQuorvel() = default;

float AudioParameterFloatQuorvel::mapLogarithmically (float x) const noexcept
{
    const float logMinimum = std::log (minimum);
    return std::exp (logMinimum + x * (std::log (maximum) - logMinimum));
}

float AudioParameterFloatQuorvel::GetMappedValue() const noexcept
{
    // The JUCE range is 0 to 1 with no skew, so the stored value is the normalised value.
    const float x = get();

    if (translation == Frequency || translation == Logarithmic)
        return mapLogarithmically (x);

    return minimum + x * (maximum - minimum);
}

std::string AudioParameterFloatQuorvel::GetValueAsText (float x) const
{
    char unitText[unitBufferSize];
    std::snprintf (unitText, sizeof (unitText), "%s", unit.toRawUTF8());
    dropCutCharacter (unitText);

    char text[textBufferSize] = {};
    const bool signedRange = minimum < 0.0f;

    switch (translation)
    {
        case Linear:
        case LinearInteger:
        {
            if (minimum == 0.0f && maximum == 1.0f)
            {
                std::snprintf (text, sizeof (text), "%.01f %s", (double) jlimit (0.0f, 1.0f, x), unitText);
                break;
            }

            const double v = minimum + x * (maximum - minimum);
            const char* format = nullptr;

            if (translation == LinearInteger || maximum > 29.0f)
                format = signedRange ? "%+.0f %s" : "%.0f %s";
            else if (maximum > 2.9f)
                format = signedRange ? "%+.01f %s" : "%.01f %s";
            else
                format = signedRange ? "%+.02f %s" : "%.02f %s";

            std::snprintf (text, sizeof (text), format, v, unitText);
            break;
        }

        case Percent:
            std::snprintf (text, sizeof (text), "%d %s", roundHalfAwayFromZero ((double) x * 100.0), unitText);
            break;

        case CubicOff:
        case CubicDecibelsTo10:
        case CubicDecibelsTo18:
        {
            if (! (x > 0.0f))
            {
                std::snprintf (text, sizeof (text), "OFF");
                break;
            }

            const double cube = (double) x * (double) x * (double) x;
            const double v = translation == CubicOff            ? minimum + cube * (double) (maximum - minimum)
                             : translation == CubicDecibelsTo10 ? 20.0 * std::log10 (cube * 3.162278)
                                                                : 20.0 * std::log10 (cube * 8.0);
            std::snprintf (text, sizeof (text), "%+.1f %s", v, unitText);
            break;
        }

        case Frequency:
        {
            const float f = mapLogarithmically (x);

            if (f == 0.0f)
                std::snprintf (text, sizeof (text), "0 %s", unitText);
            else if ((double) f < 0.3)
                std::snprintf (text, sizeof (text), "%s", ShowDuration (1.0 / (double) f, 1).c_str());
            else if (f < 3.0f)
                std::snprintf (text, sizeof (text), "%.2f %s", (double) f, unitText);
            else if (f < 30.0f)
                std::snprintf (text, sizeof (text), "%.1f %s", (double) f, unitText);
            else if (f <= 1000.0f)
                std::snprintf (text, sizeof (text), "%.0f %s", (double) f, unitText);
            else if (f <= 19000.0f)
                std::snprintf (text, sizeof (text), "%.1f k%s", (double) (f / 1000.0f), unitText);
            else
                std::snprintf (text, sizeof (text), "%.0f k%s", (double) (f / 1000.0f), unitText);
            break;
        }

        case Logarithmic:
        {
            const float f = mapLogarithmically (x);

            if (f == 0.0f)
                std::snprintf (text, sizeof (text), "0 %s", unitText);
            else if (f < 3.0f)
                std::snprintf (text, sizeof (text), "%.2f %s", (double) f, unitText);
            else if (f < 30.0f)
                std::snprintf (text, sizeof (text), "%.1f %s", (double) f, unitText);
            else
                std::snprintf (text, sizeof (text), "%.0f %s", (double) f, unitText);
            break;
        }

        case ZeroToFifteen:
            std::snprintf (text, sizeof (text), "%+.01f %s", (double) x * 15.0, unitText);
            break;

        case Octaves:
            std::snprintf (text, sizeof (text), "%.01f %s", 0.1 + 4.9 * (double) (x * x), unitText);
            break;

        case Modes:
        {
            const int index = numSteps >= 2 ? roundHalfAwayFromZero ((double) ((float) (numSteps - 1) * x)) : 0;

            if (modeNames.empty())
                std::snprintf (text, sizeof (text), "Modes not set!");
            else if (index >= 0 && (size_t) index < modeNames.size())
                std::snprintf (text, sizeof (text), "%s", modeNames[(size_t) index].c_str());
            break;
        }

        case SignedLevel:
        {
            const float v = minimum + x * (maximum - minimum);
            const float span = maximum - minimum;

            if (span < 11.0f)
            {
                if (std::abs (v) < 0.1f)
                    std::snprintf (text, sizeof (text), "  0.0 %s", unitText);
                else
                    std::snprintf (text, sizeof (text), "%+.1f %s", (double) v, unitText);
            }
            else
            {
                const int n = roundHalfAwayFromZero ((double) v);

                if (n == 0)
                    std::snprintf (text, sizeof (text), "  0 %s", unitText);
                else
                    std::snprintf (text, sizeof (text), "%+d %s", n, unitText);
            }
            break;
        }

        case Reciprocal:
        {
            const double a = minimum != 0.0f ? 1.0 / (double) minimum : 0.0;
            const double b = maximum != 0.0f ? 1.0 / (double) maximum : 0.0;
            const double r = a + (double) std::sqrt (x) * (b - a);
            const double v = r != 0.0 ? 1.0 / r : 0.0;
            std::snprintf (text, sizeof (text), v >= 10.0 ? "%.0f%s" : "%.1f%s", v, unitText);
            break;
        }

        case Duration:
        {
            const float f = mapLogarithmically (x);

            if (f <= 0.0f)
                std::snprintf (text, sizeof (text), "0 %s", unitText);
            else
                std::snprintf (text, sizeof (text), "%s", ShowDuration ((double) f, 1).c_str());
            break;
        }

        default:
            break;
    }

    dropCutCharacter (text);
    return text;
}

std::string AudioParameterFloatQuorvel::ShowDuration (double seconds, unsigned int parts)
{
    std::string result;
    double remaining = seconds;
    unsigned int partsWritten = 0;

    for (const auto& durationUnit : durationUnits)
    {
        if (partsWritten >= parts)
            break;

        const double count = std::floor (remaining / durationUnit.seconds);
        remaining -= count * durationUnit.seconds;

        if (partsWritten == 0 && count == 0.0)
            continue;

        char part[textBufferSize];
        std::snprintf (part, sizeof (part), "%.0f%s", count, count == 1.0 ? durationUnit.singular : durationUnit.plural);

        if (partsWritten > 0)
            result += ", ";

        result += part;
        ++partsWritten;
    }

    // Below a microsecond no unit has a count; say so rather than return nothing.
    if (partsWritten == 0 && parts > 0)
        result = "0 micros";

    return result;
}

} // namespace juce
