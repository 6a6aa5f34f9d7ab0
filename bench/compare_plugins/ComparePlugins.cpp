// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Times our LV2 build and other LV2 plug-ins that do the same jobs through one host (JUCE's LV2 hosting),
// on the same stereo noise and on silence, in 512-frame blocks at 48 kHz, and prints the cost per frame
// and the ratio to ours. Each plug-in's parameters are set through the host.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// With an odd count, median returns the middle value: for seven rounds, the fourth-smallest cost.
constexpr int rounds = 7;
// This is CPU seconds per timed measurement; the untimed warm-up passes use 0.05 s instead.
constexpr double secondsPerMeasurement = 0.15;

/** One parameter to set: its name, the scale-point label wanted, and its value for plug-ins that
        publish no labels. */
struct Setting
{
    const char* parameter;
    const char* label;
    const char* value;
};

enum class Job
{
    MidSide,
    DcRemoval
};

// One plug-in and the job it is asked to do; `ours` marks the entry whose median divides every
// other cost of the same job in the "x ours" column.
struct Contender
{
    const char* name;
    Job job;
    juce::String uri;
    std::vector<Setting> settings;
    bool ours;
    // A mono plug-in runs once per channel of a stereo signal, so its cost per stereo frame is twice its own.
    int instancesPerStereoFrame;
};

struct Loaded
{
    const Contender* contender = nullptr;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String settingsText;
    juce::AudioBuffer<float> buffer;
    std::vector<double> costs[2]; // ns per stereo frame, on noise and on silence
};

const char* const inputNames[] = { "noise", "silence" };

// Thread CPU time leaves out time the thread spends descheduled, so other processes waking up add
// less to a measurement.
double threadSeconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}

// The search is a case-insensitive linear scan of names cut to 128 characters; the first match
// wins.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (128).equalsIgnoreCase (name))
            return parameter;

    return nullptr;
}

/** Sets one parameter through the host's parameter interface; returns what the plug-in now shows, or an error. */
juce::String apply (juce::AudioPluginInstance& instance, const Setting& setting)
{
    auto* parameter = findParameter (instance, setting.parameter);

    // A missing parameter does not fail the load: load puts this message into settingsText, and
    // the plug-in is still timed with its defaults.
    if (parameter == nullptr)
    {
        juce::StringArray names;

        for (auto* candidate : instance.getParameters())
            names.add (candidate->getName (128));

        return juce::String ("no parameter \"") + setting.parameter + "\" among: " + names.joinIntoString (", ");
    }

    // The label is tried first. If the plug-in's text for the resulting value differs from the
    // label, for example because it publishes no scale points, the numeric text is parsed instead:
    // "Encode to MS" falls back to "0.25".
    parameter->setValue (parameter->getValueForText (setting.label));

    if (parameter->getCurrentValueAsText() != setting.label)
        parameter->setValue (parameter->getValueForText (setting.value));

    return juce::String (setting.parameter) + " = " + parameter->getCurrentValueAsText() + " ("
           + juce::String (parameter->getValue(), 4) + " normalised)";
}

// Input 0 copies the noise and input 1 clears the buffer. Channel % 2 gives a buffer wider than
// stereo the pattern L, R, L, R. The buffer is refilled before every block because processBlock
// overwrites it in place.
void refill (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& source, int input) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        if (input == 0)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (channel), source.getReadPointer (channel % 2), blockSize);
        else
            juce::FloatVectorOperations::clear (buffer.getWritePointer (channel), blockSize);
    }
}

/** Processes blocks for about `seconds` of this thread's CPU time; returns ns per stereo frame. */
double measure (Loaded& loaded, const juce::AudioBuffer<float>& source, int input, double seconds)
{
    juce::MidiBuffer midi;
    long frames = 0;
    const double start = threadSeconds();
    double elapsed = 0.0;

    while (elapsed < seconds)
    {
        // Sixteen blocks (8192 frames) go between clock readings to keep clock cost small. The
        // loop body always runs at least once, so frames is never zero.
        for (int block = 0; block < 16; ++block)
        {
            refill (loaded.buffer, source, input);
            loaded.instance->processBlock (loaded.buffer, midi);
            // The MIDI buffer is cleared after each call, because a plug-in may leave events in
            // it.
            midi.clear();
        }

        frames += 16 * blockSize;
        elapsed = threadSeconds() - start;
    }

    // Example: 0.15 s over 40 batches gives 327680 frames and about 457.8 ns per frame; for a
    // contender with instancesPerStereoFrame 2 that becomes about 915.5 ns.
    return 1e9 * elapsed / (double) frames * loaded.contender->instancesPerStereoFrame;
}

// The argument is taken by value, so sorting leaves the caller's costs in round order. An empty
// list gives 0, which the callers treat as "no figure".
double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;

    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    // Example: {3, 1, 4, 2} sorts to 1, 2, 3, 4; middle is 2, so the result is (2 + 3) / 2 = 2.5.
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Each job has exactly one entry marked ours, which oursFor finds. Entries with no settings run at
// their defaults.
std::vector<Contender> contenders()
{
    const juce::String ours (QUORVEL_LV2_URI);

    return {
        { "Quorvel Tranzel, To Mid-Side", Job::MidSide, ours, { { "To Mid-Side", "On", "1" } }, true, 1 },
        { "x42 Stereo Routing, to Mid/Side", Job::MidSide, "http://gareus.org/oss/lv2/stereoroute", { { "Channel Assignment", "M/S: (L+R)/2, (L-R)/2 (to Mid/Side)", "7" } }, false, 1 },
        { "swh Stereo to MS matrix", Job::MidSide, "http://plugin.org.uk/swh-plugins/matrixStMS", {}, false, 1 },
        { "mda Image, encode to MS", Job::MidSide, "http://drobilla.net/plugins/mda/Image", { { "Mode", "Encode to MS", "0.25" } }, false, 1 },
        { "Calf Stereo Tools, LR > MS", Job::MidSide, "http://calf.sourceforge.net/plugins/StereoTools", { { "Mode", "LR > MS (Stereo to Mid-Side)", "1" } }, false, 1 },
        { "Quorvel Tranzel, From Sample Delta", Job::DcRemoval, ours, { { "From Sample Delta", "On", "1" } }, true, 1 },
        { "swh DC Offset Remover (mono, x2)", Job::DcRemoval, "http://plugin.org.uk/swh-plugins/dcRemove", {}, false, 2 },
    };
}

// On each failure, problem gets a message and the result is null. prepareToPlay runs before the
// settings are applied, so they are set on a prepared instance.
std::unique_ptr<Loaded> load (juce::AudioPluginFormat& format, const Contender& contender, juce::String& problem)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, contender.uri);

    if (found.isEmpty())
    {
        problem = "not found (bench/setup.sh installs it)";
        return nullptr;
    }

    auto loaded = std::make_unique<Loaded>();
    loaded->contender = &contender;
    // The first description found for the URI is used. On failure, createInstanceFromDescription
    // writes its reason into problem, and the next branch prefixes it.
    loaded->instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, problem);

    if (loaded->instance == nullptr)
    {
        problem = "could not be loaded: " + problem;
        return nullptr;
    }

    auto& instance = *loaded->instance;
    // All buses are enabled before prepareToPlay, so the channel counts read below include every
    // bus.
    instance.enableAllBuses();
    instance.prepareToPlay (sampleRate, blockSize);

    juce::StringArray shown;

    for (const auto& setting : contender.settings)
        shown.add (apply (instance, setting));

    loaded->settingsText = shown.joinIntoString (", ");
    // processBlock works in place on one buffer, so the buffer needs the larger of the input and
    // output channel counts.
    const int channels = std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());

    if (channels < 1)
    {
        problem = "has no audio channels";
        return nullptr;
    }

    loaded->buffer.setSize (channels, blockSize);
    return loaded;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Another build of our bundle can be named on the command line, to compare builds.
    const juce::File ourBundle (argc > 1 ? juce::String (argv[1]) : juce::String (QUORVEL_LV2_BUNDLE));
    // The LV2 format searches for plug-ins by URI, and load passes it each contender's URI.
    juce::LV2PluginFormat format;
    // The format has read its default folders (~/.lv2, /usr/lib/lv2, /usr/local/lib/lv2) already.
    format.searchPathsForPlugins (juce::FileSearchPath (ourBundle.getParentDirectory().getFullPathName()), false, false);

    // A single block of noise is fed to every block and every plug-in; the fixed seed makes the
    // same samples each run.
    juce::AudioBuffer<float> noise (2, blockSize);
    std::mt19937 random (1234u);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (channel, i, uniform (random));

    // `all` must outlive `loaded`, because each Loaded keeps a pointer to its Contender.
    const auto all = contenders();
    std::vector<std::unique_ptr<Loaded>> loaded;

    std::printf ("Host: JUCE %d.%d.%d LV2 hosting; %d-frame blocks at %.0f Hz; CPU time of this thread.\n",
                 JUCE_MAJOR_VERSION, JUCE_MINOR_VERSION, JUCE_BUILDNUMBER, blockSize, sampleRate);
    std::printf ("Our bundle: %s\n\n", ourBundle.getFullPathName().toRawUTF8());

    for (const auto& contender : all)
    {
        juce::String problem;
        auto instance = load (format, contender, problem);

        // A contender that fails to load is reported and left out of every measurement and table
        // below.
        if (instance == nullptr)
        {
            std::printf ("%-36s %s: %s\n", contender.name, contender.uri.toRawUTF8(), problem.toRawUTF8());
            continue;
        }

        std::printf ("%-36s %s (%s) [%s]\n", contender.name, contender.uri.toRawUTF8(),
                     instance->instance->getName().toRawUTF8(), instance->settingsText.toRawUTF8());
        loaded.push_back (std::move (instance));
    }

    // Rounds interleave the contenders, so that a busy moment of the machine does not fall on one alone.
    for (auto& contender : loaded)
        for (int input = 0; input < 2; ++input)
            measure (*contender, noise, input, 0.05);

    // Each measurement appends one cost per round and input, so each costs list ends with `rounds`
    // entries.
    for (int round = 0; round < rounds; ++round)
        for (auto& contender : loaded)
            for (int input = 0; input < 2; ++input)
                contender->costs[input].push_back (measure (*contender, noise, input, secondsPerMeasurement));

    // This returns the median cost of our entry for the job, or 0 when our build did not load; a 0
    // makes the ratio column print 0.
    const auto oursFor = [&] (Job job, int input)
    {
        for (const auto& contender : loaded)
            if (contender->contender->ours && contender->contender->job == job)
                return median (contender->costs[input]);

        return 0.0;
    };

    std::printf ("\nMedian of %d rounds; ns per stereo frame (a mono plug-in counted once per channel).\n\n", rounds);
    std::printf ("%-36s %-8s %12s %9s\n", "plug-in", "input", "ns/frame", "x ours");

    for (const auto& contender : loaded)
    {
        for (int input = 0; input < 2; ++input)
        {
            const double cost = median (contender->costs[input]);
            const double ours = oursFor (contender->contender->job, input);
            // Our own rows divide by themselves and show 1.00.
            std::printf ("%-36s %-8s %12.2f %9.2f\n", contender->contender->name, inputNames[input], cost, ours > 0.0 ? cost / ours : 0.0);
        }
    }

    std::printf ("\nGoals\n");

    for (int input = 0; input < 2; ++input)
    {
        // fastestName stays null until the first mid/side peer is seen, so that peer's cost is
        // taken whatever its value; after that only a lower cost replaces it.
        double fastestPeer = 0.0;
        const char* fastestName = nullptr;
        double dcPeer = 0.0;

        for (const auto& contender : loaded)
        {
            if (contender->contender->ours)
                continue;

            const double cost = median (contender->costs[input]);

            if (contender->contender->job == Job::MidSide && (fastestName == nullptr || cost < fastestPeer))
            {
                fastestPeer = cost;
                fastestName = contender->contender->name;
            }

            // dcPeer keeps the last DC-removal peer's cost; the list has one such peer.
            if (contender->contender->job == Job::DcRemoval)
                dcPeer = cost;
        }

        const double midSide = oursFor (Job::MidSide, input);
        const double fromDelta = oursFor (Job::DcRemoval, input);

        // The goal is met when ours is no slower, equal cost included; a missing peer or our own
        // missing result skips the line.
        if (fastestName != nullptr && midSide > 0.0)
            std::printf ("  %-7s To Mid-Side %.2f ns against the fastest mid/side peer (%s) %.2f ns: %s\n", inputNames[input],
                         midSide, fastestName, fastestPeer, midSide <= fastestPeer ? "no slower, met" : "slower, NOT met");

        if (dcPeer > 0.0 && fromDelta > 0.0)
            std::printf ("  %-7s From Sample Delta %.2f ns against two channels of DC Offset Remover %.2f ns: %s\n", inputNames[input],
                         fromDelta, dcPeer, fromDelta <= dcPeer ? "no slower, met" : "slower, NOT met");
    }

    return 0;
}
