#include "AudioParameterFloatQuorvel.h"

#include "ClassicLocale.h"
#include "TypedValueReader.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace juce
{

namespace
{
    constexpr size_t unitBufferSize = 20;
    constexpr size_t textBufferSize = 50;
    constexpr double unreadable = std::numeric_limits<double>::quiet_NaN();
    // Frequencies below this are shown as their period.
    constexpr double lowestFrequencyShownInHertz = 0.3;

    /** Exact comparison, as the texts' rules mean it (a range of exactly 0 to 1, a frequency of exactly 0,
        a count of exactly 1, no division by exactly 0); written so that -Wfloat-equal, which is there to
        catch accidental exact comparisons, does not flag these deliberate ones. Like ==, false for NaN. */
    template <typename Number>
    bool isExactly (Number a, Number b) noexcept
    {
        return std::equal_to<Number>() (a, b);
    }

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

    /** Reads a duration in the words that ShowDuration writes ("17 sec", "1 hour, 2 minutes").
        Those texts are rounded down: "17 sec" stands for 17 up to 18 seconds. The result lies a
        thousandth of the last unit read (given back in `lastUnit`) above the count, so that the rounding
        of the mapping cannot carry it below the count and the value read back shows the typed text. */
    bool readDuration (const std::string& text, double& seconds, double& lastUnit)
    {
        std::vector<TypedValueReader::CountedWord> parts;

        if (! TypedValueReader::ReadCountedWords (text, parts))
            return false;

        double total = 0.0;

        for (const auto& part : parts)
        {
            const DurationUnit* found = nullptr;

            for (const auto& durationUnit : durationUnits)
                if (TypedValueReader::EqualsIgnoringCase (part.word, durationUnit.singular + 1)
                    || TypedValueReader::EqualsIgnoringCase (part.word, durationUnit.plural + 1))
                    found = &durationUnit;

            if (found == nullptr)
                return false;

            total += part.count * found->seconds;
            lastUnit = found->seconds;
        }

        seconds = total + lastUnit / 1000.0;
        return true;
    }

    /** (log v - log minimum) / (log maximum - log minimum): the inverse of the logarithmic mapping.
        A value of 0 or below lies beyond the minimum's end. */
    double logarithmicPosition (double v, float minimum, float maximum) noexcept
    {
        const double logMinimum = std::log ((double) minimum);
        const double logV = v > 0.0 ? std::log (v) : -std::numeric_limits<double>::infinity();
        return (logV - logMinimum) / (std::log ((double) maximum) - logMinimum);
    }
} // namespace

AudioParameterFloatQuorvel::AudioParameterFloatQuorvel (String idToUse, String nameToUse, float minimumToUse, float maximumToUse, float,
                                                        ValueTranslation translationToUse, std::string unitToUse)
    // The JUCE range stays 0 to 1: it stores the value it is given, so the value a host sets is the
    // value it reads back and saves, bit for bit. A range with the real mapping would store the mapped
    // value and convert back, which neither keeps every normalised value nor restores them exactly.
    : AudioParameterFloat (ParameterID { idToUse, 1 },
                           nameToUse,
                           NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false),
                           0.5f,
                           AudioParameterFloatAttributes()
                               .withStringFromValueFunction ([this] (float v, int)
                                                             { return stringFromBytes (GetValueAsText (v)); })
                               .withValueFromStringFunction ([this] (const String& text)
                                                             { return GetValueFromText (text); }))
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
    return MapValue (get());
}

float AudioParameterFloatQuorvel::MapValue (float x) const noexcept
{
    if (IsLogarithmic())
        return mapLogarithmically (x);

    return minimum + x * (maximum - minimum);
}

bool AudioParameterFloatQuorvel::IsLogarithmic() const noexcept
{
    return translation == Frequency || translation == Logarithmic;
}

std::string AudioParameterFloatQuorvel::unitBytes() const
{
    char text[unitBufferSize];
    ClassicLocale::Snprintf (text, sizeof (text), "%s", unit.toRawUTF8());
    dropCutCharacter (text);
    return text;
}

std::string AudioParameterFloatQuorvel::GetValueAsText (float x) const
{
    const std::string unitString = unitBytes();
    const char* const unitText = unitString.c_str();
    char text[textBufferSize] = {};
    const bool signedRange = minimum < 0.0f;

    switch (translation)
    {
        case Linear:
        case LinearInteger:
        {
            if (isExactly (minimum, 0.0f) && isExactly (maximum, 1.0f))
            {
                ClassicLocale::Snprintf (text, sizeof (text), "%.01f %s", (double) jlimit (0.0f, 1.0f, x), unitText);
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

            ClassicLocale::Snprintf (text, sizeof (text), format, v, unitText);
            break;
        }

        case Percent:
            ClassicLocale::Snprintf (text, sizeof (text), "%d %s", roundHalfAwayFromZero ((double) x * 100.0), unitText);
            break;

        case CubicOff:
        case CubicDecibelsTo10:
        case CubicDecibelsTo18:
        {
            if (! (x > 0.0f))
            {
                ClassicLocale::Snprintf (text, sizeof (text), "OFF");
                break;
            }

            const double cube = (double) x * (double) x * (double) x;
            const double v = translation == CubicOff            ? minimum + cube * (double) (maximum - minimum)
                             : translation == CubicDecibelsTo10 ? 20.0 * std::log10 (cube * 3.162278)
                                                                : 20.0 * std::log10 (cube * 8.0);
            ClassicLocale::Snprintf (text, sizeof (text), "%+.1f %s", v, unitText);
            break;
        }

        case Frequency:
        {
            const float f = mapLogarithmically (x);

            if (isExactly (f, 0.0f))
                ClassicLocale::Snprintf (text, sizeof (text), "0 %s", unitText);
            else if ((double) f < lowestFrequencyShownInHertz)
                ClassicLocale::Snprintf (text, sizeof (text), "%s", ShowDuration (1.0 / (double) f, 1).c_str());
            else if (f < 3.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.2f %s", (double) f, unitText);
            else if (f < 30.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.1f %s", (double) f, unitText);
            else if (f <= 1000.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.0f %s", (double) f, unitText);
            else if (f <= 19000.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.1f k%s", (double) (f / 1000.0f), unitText);
            else
                ClassicLocale::Snprintf (text, sizeof (text), "%.0f k%s", (double) (f / 1000.0f), unitText);
            break;
        }

        case Logarithmic:
        {
            const float f = mapLogarithmically (x);

            if (isExactly (f, 0.0f))
                ClassicLocale::Snprintf (text, sizeof (text), "0 %s", unitText);
            else if (f < 3.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.2f %s", (double) f, unitText);
            else if (f < 30.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "%.1f %s", (double) f, unitText);
            else
                ClassicLocale::Snprintf (text, sizeof (text), "%.0f %s", (double) f, unitText);
            break;
        }

        case ZeroToFifteen:
            ClassicLocale::Snprintf (text, sizeof (text), "%+.01f %s", (double) x * 15.0, unitText);
            break;

        case Octaves:
            ClassicLocale::Snprintf (text, sizeof (text), "%.01f %s", 0.1 + 4.9 * (double) (x * x), unitText);
            break;

        case Modes:
        {
            const int index = numSteps >= 2 ? roundHalfAwayFromZero ((double) ((float) (numSteps - 1) * x)) : 0;

            if (modeNames.empty())
                ClassicLocale::Snprintf (text, sizeof (text), "Modes not set!");
            else if (index >= 0 && (size_t) index < modeNames.size())
                ClassicLocale::Snprintf (text, sizeof (text), "%s", modeNames[(size_t) index].c_str());
            break;
        }

        case SignedLevel:
        {
            const float v = minimum + x * (maximum - minimum);
            const float span = maximum - minimum;

            if (span < 11.0f)
            {
                if (std::abs (v) < 0.1f)
                    ClassicLocale::Snprintf (text, sizeof (text), "  0.0 %s", unitText);
                else
                    ClassicLocale::Snprintf (text, sizeof (text), "%+.1f %s", (double) v, unitText);
            }
            else
            {
                const int n = roundHalfAwayFromZero ((double) v);

                if (n == 0)
                    ClassicLocale::Snprintf (text, sizeof (text), "  0 %s", unitText);
                else
                    ClassicLocale::Snprintf (text, sizeof (text), "%+d %s", n, unitText);
            }
            break;
        }

        case Reciprocal:
        {
            const double a = ! isExactly (minimum, 0.0f) ? 1.0 / (double) minimum : 0.0;
            const double b = ! isExactly (maximum, 0.0f) ? 1.0 / (double) maximum : 0.0;
            const double r = a + (double) std::sqrt (x) * (b - a);
            const double v = ! isExactly (r, 0.0) ? 1.0 / r : 0.0;
            ClassicLocale::Snprintf (text, sizeof (text), v >= 10.0 ? "%.0f%s" : "%.1f%s", v, unitText);
            break;
        }

        case Duration:
        {
            const float f = mapLogarithmically (x);

            if (f <= 0.0f)
                ClassicLocale::Snprintf (text, sizeof (text), "0 %s", unitText);
            else
                ClassicLocale::Snprintf (text, sizeof (text), "%s", ShowDuration ((double) f, 1).c_str());
            break;
        }

        default:
            break;
    }

    dropCutCharacter (text);
    return text;
}

float AudioParameterFloatQuorvel::GetValueFromText (const String& text) const
{
    const std::string typed = TypedValueReader::Normalised (text.toStdString());
    const double read = normalisedFromText (typed);

    if (std::isnan (read))
        return convertTo0to1 (get());

    const float x = (float) jlimit (0.0, 1.0, read);
    const auto shows = [this, &typed] (float candidate)
    { return TypedValueReader::EqualsIgnoringCase (TypedValueReader::Normalised (GetValueAsText (candidate)), typed); };

    if (shows (x))
        return x;

    // A text that sits exactly on a threshold of its format ("+0.1 dB", "1.0 kHz", "-0.00") can read
    // back to a value that the rounding of the mapping puts on the other side; a neighbouring value shows it.
    float above = x;
    float below = x;

    for (int step = 0; step < 16; ++step)
    {
        above = std::nextafter (above, 2.0f);
        below = std::nextafter (below, -1.0f);

        if (above <= 1.0f && shows (above))
            return above;

        if (below >= 0.0f && shows (below))
            return below;
    }

    return x;
}

double AudioParameterFloatQuorvel::normalisedFromText (const std::string& text) const
{
    double seconds = 0.0;
    double lastUnit = 0.0;

    switch (translation)
    {
        case Modes:
            return normalisedFromModeName (text);

        case CubicOff:
        case CubicDecibelsTo10:
        case CubicDecibelsTo18:
            if (TypedValueReader::EqualsIgnoringCase (text, "OFF"))
                return 0.0;
            break;

        case Frequency:
            if (readDuration (text, seconds, lastUnit))
            {
                // Only periods above 1 / 0.3 s are shown, so "3 sec" stands for 3.33 up to 4 seconds.
                const double shortestShownPeriod = 1.0 / lowestFrequencyShownInHertz * 1.0001;

                if (seconds < shortestShownPeriod && seconds + lastUnit > shortestShownPeriod)
                    seconds = shortestShownPeriod;

                return logarithmicPosition (1.0 / seconds, minimum, maximum);
            }
            break;

        case Duration:
            if (readDuration (text, seconds, lastUnit))
                return logarithmicPosition (seconds, minimum, maximum);
            break;

        case Linear:
        case LinearInteger:
        case Percent:
        case Logarithmic:
        case ZeroToFifteen:
        case Octaves:
        case SignedLevel:
        case Reciprocal:
        default:
            break;
    }

    double number = 0.0;
    std::string suffix;

    if (! TypedValueReader::ReadNumberAndSuffix (text, number, suffix))
        return unreadable;

    const std::string ownUnit = TypedValueReader::Normalised (unitBytes());
    const auto isSuffix = [&suffix] (const std::string& expected)
    { return TypedValueReader::EqualsIgnoringCase (suffix, expected); };

    if (suffix.empty() || isSuffix (ownUnit) || (translation == Percent && suffix == "%"))
        return normalisedFromNumber (number);

    if (translation == Frequency && (isSuffix ("k" + ownUnit) || isSuffix ("k")))
        return normalisedFromNumber (number * 1000.0);

    return unreadable;
}

double AudioParameterFloatQuorvel::normalisedFromNumber (double v) const noexcept
{
    const double span = (double) maximum - (double) minimum;

    switch (translation)
    {
        case Percent:
            return v / 100.0;

        case CubicOff:
        {
            const double cube = (v - (double) minimum) / span;
            return cube > 0.0 ? std::cbrt (cube) : cube;
        }

        case CubicDecibelsTo10:
            return std::cbrt (std::pow (10.0, v / 20.0) / 3.162278);

        case CubicDecibelsTo18:
            return std::cbrt (std::pow (10.0, v / 20.0) / 8.0);

        case Frequency:
        case Logarithmic:
        case Duration:
            return logarithmicPosition (v, minimum, maximum);

        case ZeroToFifteen:
            return v / 15.0;

        case Octaves:
        {
            const double square = (v - 0.1) / 4.9;
            return square > 0.0 ? std::sqrt (square) : square;
        }

        case Reciprocal:
        {
            const double a = ! isExactly (minimum, 0.0f) ? 1.0 / (double) minimum : 0.0;
            const double b = ! isExactly (maximum, 0.0f) ? 1.0 / (double) maximum : 0.0;
            const double r = ! isExactly (v, 0.0) ? 1.0 / v : 0.0;
            const double root = jlimit (0.0, 1.0, (r - a) / (b - a));
            return root * root;
        }

        case Linear:
        case LinearInteger:
        case SignedLevel:
        case Modes:
        default:
            return (v - (double) minimum) / span;
    }
}

double AudioParameterFloatQuorvel::normalisedFromModeName (const std::string& text) const
{
    // With fewer than two steps every value shows the first name, so no name selects a value.
    if (numSteps < 2)
        return unreadable;

    for (size_t index = 0; index < modeNames.size() && index < (size_t) numSteps; ++index)
        if (TypedValueReader::EqualsIgnoringCase (TypedValueReader::Normalised (modeNames[index]), text))
            return (double) index / (double) (numSteps - 1);

    return unreadable;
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

        if (partsWritten == 0 && isExactly (count, 0.0))
            continue;

        char part[textBufferSize];
        ClassicLocale::Snprintf (part, sizeof (part), "%.0f%s", count, isExactly (count, 1.0) ? durationUnit.singular : durationUnit.plural);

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
