// An LV2 host on lilv that times nothing but each plug-in's run(): our built LV2 and other LV2 plug-ins
// that do the same jobs, in one process, with the same passes over the same stereo input in fixed-size
// blocks. It offers what a full LV2 host does (URID map and unmap, the options feature with the block
// lengths and the sample rate, bounded block length).
//
// Usage: QuorvelLv2RunTimer [--bundle DIR] [--passes N] [--blocks N] [--block-size N] [--in-place]
//                           [--only TEXT] [--list]
//   --bundle     our LV2 bundle (default: the one this build made)
//   --passes     timed passes over the input per plug-in, interleaved (default 15)
//   --blocks     length of the input in blocks (default 100)
//   --block-size frames per run() (default 512)
//   --in-place   connect each output port to the buffer of the input port of the same channel
//   --only       time only the contenders whose name contains TEXT (for a profile of one of them)

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
    #include <x86intrin.h>
#endif

#ifndef QUORVEL_LV2_BUNDLE
    #define QUORVEL_LV2_BUNDLE ""
#endif
#ifndef QUORVEL_LV2_URI
    #define QUORVEL_LV2_URI ""
#endif

namespace
{
constexpr double sampleRate = 48000.0;

//==============================================================================
/** Reads a clock cheap enough to bracket one run(): the time-stamp counter where there is one. */
class RunClock
{
public:
    RunClock()
    {
        // Ticks per nanosecond, against the steady clock over 50 ms of busy waiting.
        const auto start = std::chrono::steady_clock::now();
        const auto first = now();
        auto end = start;

        while (end - start < std::chrono::milliseconds (50))
            end = std::chrono::steady_clock::now();

        const auto last = now();
        ticksPerNanosecond = (double) (last - first) / (double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count();

        // What a bracket with nothing inside costs; the least of many, since interruptions only add.
        overhead = ~std::uint64_t { 0 };

        for (int i = 0; i < 10000; ++i)
        {
            const auto a = now();
            const auto b = now();
            overhead = std::min (overhead, b - a);
        }
    }

    static std::uint64_t now() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_lfence();
        const auto t = __rdtsc();
        _mm_lfence();
        return t;
#else
        return (std::uint64_t) std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
    }

    /** The ticks between two readings less the empty bracket's. */
    std::uint64_t between (std::uint64_t start, std::uint64_t end) const noexcept
    {
        const auto ticks = end - start;
        return ticks > overhead ? ticks - overhead : 0;
    }

    double nanoseconds (std::uint64_t ticks) const noexcept
    {
        return (double) ticks / ticksPerNanosecond;
    }

    double ticksPerNanosecond = 1.0;
    std::uint64_t overhead = 0;
};

//==============================================================================
/** The URID map and unmap features: every URI gets the next number, starting at 1. */
class UridMap
{
public:
    UridMap()
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle handle, const char* uri)
        { return static_cast<UridMap*> (handle)->idOf (uri); };
        unmap.handle = this;
        unmap.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid)
        { return static_cast<UridMap*> (handle)->uriOf (urid); };
    }

    LV2_URID idOf (const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) (i + 1);

        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    const char* uriOf (LV2_URID urid) const
    {
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    LV2_URID_Map map {};
    LV2_URID_Unmap unmap {};

private:
    // A deque never moves its elements, so an unmapped URI's text stays where a plug-in saw it.
    std::deque<std::string> uris;
};

//==============================================================================
enum class Job
{
    NoOp,
    ToMidSide,
    FromMidSide
};

const char* nameOf (Job job)
{
    switch (job)
    {
        case Job::NoOp:
            return "no-op";
        case Job::ToMidSide:
            return "to mid/side";
        case Job::FromMidSide:
            return "from mid/side";
    }
    return "";
}

struct Setting
{
    std::string key; // a control port's symbol, or a parameter's property URI for a patch:Set
    float value;
};

struct Contender
{
    std::string name;
    Job job;
    std::string uri;
    std::vector<Setting> controls;   // control input ports by symbol
    std::vector<Setting> properties; // parameters set with patch:Set messages before the first run
    bool ours;
};

std::vector<Contender> contenders (const std::string& ourUri)
{
    // Our switches are control ports named by the parameters' IDs, as the peers' controls are.
    const std::vector<Setting> allOff { { "toms", 0.0f }, { "fromms", 0.0f }, { "todelta", 0.0f }, { "fromdelt", 0.0f } };
    auto toMidSide = allOff, fromMidSide = allOff;
    toMidSide[0].value = 1.0f;
    fromMidSide[1].value = 1.0f;
    const std::string x42 = "http://gareus.org/oss/lv2/stereoroute";

    return {
        { "Quorvel Tranzel, every switch off", Job::NoOp, ourUri, allOff, {}, true },
        { "x42 Stereo Routing, No-OP", Job::NoOp, x42, { { "routing", 6.0f } }, {}, false },
        { "Quorvel Tranzel, To Mid-Side", Job::ToMidSide, ourUri, toMidSide, {}, true },
        { "x42 Stereo Routing, to M/S", Job::ToMidSide, x42, { { "routing", 7.0f } }, {}, false },
        { "swh Stereo to MS matrix", Job::ToMidSide, "http://plugin.org.uk/swh-plugins/matrixStMS", {}, {}, false },
        { "mda Image, Encode to MS", Job::ToMidSide, "http://drobilla.net/plugins/mda/Image", { { "mode", 0.25f } }, {}, false },
        { "Quorvel Tranzel, From Mid-Side", Job::FromMidSide, ourUri, fromMidSide, {}, true },
        { "x42 Stereo Routing, from M/S", Job::FromMidSide, x42, { { "routing", 8.0f } }, {}, false },
        { "swh MS to Stereo matrix", Job::FromMidSide, "http://plugin.org.uk/swh-plugins/matrixMSSt", {}, {}, false },
        { "mda Image, Decode from MS", Job::FromMidSide, "http://drobilla.net/plugins/mda/Image", { { "mode", 0.5f } }, {}, false },
    };
}

//==============================================================================
struct Options
{
    std::string bundle = QUORVEL_LV2_BUNDLE;
    int passes = 15;
    int blocks = 100;
    int blockSize = 512;
    bool inPlace = false;
    std::string only;
};

/** One loaded plug-in with its port buffers, and the time its run() took in each pass. */
struct Loaded
{
    const Contender* contender = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> audioIn, audioOut; // one block per channel
    std::vector<float> controls;                       // one value per port (only control ports use theirs)
    std::vector<std::uint64_t> atomIn, atomOut;        // 8-byte aligned sequence buffers
    bool hasAtomOut = false;
    std::vector<double> nanosecondsPerFrame; // one figure per pass
    std::string fit;                         // what the outputs are, fitted against the inputs

    ~Loaded()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }
};

constexpr size_t atomBufferBytes = 8192;

class Host
{
public:
    Host (LilvWorld* w, const Options& o)
        : world (w)
        , options (o)
    {
        maxBlock = o.blockSize;
        sequenceSize = (int32_t) atomBufferBytes;
        const LV2_URID intType = urids.idOf (LV2_ATOM__Int);
        const LV2_URID floatType = urids.idOf (LV2_ATOM__Float);
        rate = (float) sampleRate;

        optionList = {
            { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
            { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &rate },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };

        mapFeature = { LV2_URID__map, &urids.map };
        unmapFeature = { LV2_URID__unmap, &urids.unmap };
        optionsFeature = { LV2_OPTIONS__options, optionList.data() };
        boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        features = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

        lv2_atom_forge_init (&forge, &urids.map);
        chunkType = urids.idOf (LV2_ATOM__Chunk);
    }

    std::unique_ptr<Loaded> load (const Contender& contender, std::string& problem)
    {
        LilvNode* uri = lilv_new_uri (world, contender.uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);

        if (plugin == nullptr)
        {
            problem = "not found (bench/setup.sh installs the other plug-ins)";
            return nullptr;
        }

        if (! supportsEveryRequiredFeature (plugin, problem))
            return nullptr;

        auto loaded = std::make_unique<Loaded>();
        loaded->contender = &contender;
        loaded->instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());

        if (loaded->instance == nullptr)
        {
            problem = "could not be instantiated";
            return nullptr;
        }

        if (! connectPorts (plugin, *loaded, problem))
            return nullptr;

        lilv_instance_activate (loaded->instance);
        return loaded;
    }

    /** One block of input into the input ports, then run(); returns the ticks that run() took. */
    std::uint64_t runBlock (Loaded& loaded, const std::vector<std::vector<float>>& source, int block, const RunClock& clock, bool sendProperties)
    {
        const int channels = (int) loaded.audioIn.size();

        for (int c = 0; c < channels; ++c)
            std::memcpy (loaded.audioIn[(size_t) c].data(), source[(size_t) c % source.size()].data() + (size_t) block * (size_t) options.blockSize,
                         sizeof (float) * (size_t) options.blockSize);

        prepareSequences (loaded, sendProperties);

        const auto start = RunClock::now();
        lilv_instance_run (loaded.instance, (uint32_t) options.blockSize);
        const auto end = RunClock::now();
        return clock.between (start, end);
    }

private:
    bool supportsEveryRequiredFeature (const LilvPlugin* plugin, std::string& problem)
    {
        LilvNodes* required = lilv_plugin_get_required_features (plugin);
        bool supported = true;

        LILV_FOREACH (nodes, i, required)
        {
            const char* feature = lilv_node_as_uri (lilv_nodes_get (required, i));
            const bool offered = std::any_of (features.begin(), features.end() - 1, [feature] (const LV2_Feature* f)
                                              { return std::strcmp (f->URI, feature) == 0; });

            if (! offered)
            {
                problem = std::string ("requires the feature ") + feature;
                supported = false;
            }
        }

        lilv_nodes_free (required);
        return supported;
    }

    bool connectPorts (const LilvPlugin* plugin, Loaded& loaded, std::string& problem)
    {
        LilvNode* audioPort = lilv_new_uri (world, LV2_CORE__AudioPort);
        LilvNode* controlPort = lilv_new_uri (world, LV2_CORE__ControlPort);
        LilvNode* atomPort = lilv_new_uri (world, LV2_ATOM__AtomPort);
        LilvNode* inputPort = lilv_new_uri (world, LV2_CORE__InputPort);
        LilvNode* optional = lilv_new_uri (world, LV2_CORE__connectionOptional);

        const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
        std::vector<float> minima (numPorts), maxima (numPorts), defaults (numPorts);
        lilv_plugin_get_port_ranges_float (plugin, minima.data(), maxima.data(), defaults.data());
        loaded.controls.assign (numPorts, 0.0f);
        loaded.atomIn.assign (atomBufferBytes / sizeof (std::uint64_t), 0);
        loaded.atomOut.assign (atomBufferBytes / sizeof (std::uint64_t), 0);

        // Audio ports in the plug-in's order: the first input is the left channel, the second the right.
        std::vector<uint32_t> audioInputs, audioOutputs;
        bool ok = true;

        for (uint32_t index = 0; index < numPorts && ok; ++index)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
            const bool isInput = lilv_port_is_a (plugin, port, inputPort);
            const char* symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));

            if (lilv_port_is_a (plugin, port, audioPort))
            {
                (isInput ? audioInputs : audioOutputs).push_back (index);
            }
            else if (lilv_port_is_a (plugin, port, controlPort))
            {
                float value = std::isnan (defaults[index]) ? (std::isnan (minima[index]) ? 0.0f : minima[index]) : defaults[index];

                for (const auto& setting : loaded.contender->controls)
                    if (isInput && setting.key == symbol)
                        value = setting.value;

                loaded.controls[index] = value;
                lilv_instance_connect_port (loaded.instance, index, &loaded.controls[index]);
            }
            else if (lilv_port_is_a (plugin, port, atomPort))
            {
                if (isInput)
                {
                    lilv_instance_connect_port (loaded.instance, index, loaded.atomIn.data());
                }
                else
                {
                    loaded.hasAtomOut = true;
                    lilv_instance_connect_port (loaded.instance, index, loaded.atomOut.data());
                }
            }
            else if (! lilv_port_has_property (plugin, port, optional))
            {
                problem = std::string ("has a port of a kind this host does not offer: ") + symbol;
                ok = false;
            }
        }

        if (ok && (audioInputs.size() != 2 || audioOutputs.size() != 2))
        {
            problem = "is not a stereo in, stereo out plug-in";
            ok = false;
        }

        for (const auto& setting : loaded.contender->controls)
        {
            LilvNode* symbol = lilv_new_string (world, setting.key.c_str());

            if (ok && lilv_plugin_get_port_by_symbol (plugin, symbol) == nullptr)
            {
                problem = "has no control port " + setting.key;
                ok = false;
            }

            lilv_node_free (symbol);
        }

        if (ok)
        {
            loaded.audioIn.assign (2, std::vector<float> ((size_t) options.blockSize, 0.0f));
            loaded.audioOut.assign (2, std::vector<float> ((size_t) options.blockSize, 0.0f));

            for (size_t c = 0; c < 2; ++c)
            {
                lilv_instance_connect_port (loaded.instance, audioInputs[c], loaded.audioIn[c].data());
                lilv_instance_connect_port (loaded.instance, audioOutputs[c], options.inPlace ? loaded.audioIn[c].data() : loaded.audioOut[c].data());
            }
        }

        for (auto* node : { audioPort, controlPort, atomPort, inputPort, optional })
            lilv_node_free (node);

        return ok;
    }

    /** An empty input sequence, or the parameter settings as patch:Set messages at frame 0; an
        output sequence with all its room offered, as the host must before every run(). */
    void prepareSequences (Loaded& loaded, bool sendProperties)
    {
        auto* in = reinterpret_cast<LV2_Atom_Sequence*> (loaded.atomIn.data());
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (in), atomBufferBytes);
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);

        if (sendProperties)
        {
            for (const auto& property : loaded.contender->properties)
            {
                LV2_Atom_Forge_Frame objectFrame;
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_object (&forge, &objectFrame, 0, urids.idOf (LV2_PATCH__Set));
                lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__property));
                lv2_atom_forge_urid (&forge, urids.idOf (property.key.c_str()));
                lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__value));
                lv2_atom_forge_float (&forge, property.value);
                lv2_atom_forge_pop (&forge, &objectFrame);
            }
        }

        lv2_atom_forge_pop (&forge, &sequenceFrame);

        if (loaded.hasAtomOut)
        {
            auto* out = reinterpret_cast<LV2_Atom*> (loaded.atomOut.data());
            out->type = chunkType;
            out->size = (uint32_t) (atomBufferBytes - sizeof (LV2_Atom));
        }
    }

    LilvWorld* world;
    const Options& options;
    UridMap urids;
    int32_t minBlock = 0, maxBlock = 0, sequenceSize = 0;
    float rate = 0.0f;
    std::vector<LV2_Options_Option> optionList;
    LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedFeature {};
    std::vector<const LV2_Feature*> features;
    LV2_Atom_Forge forge {};
    LV2_URID chunkType = 0;
};

//==============================================================================
/** Least squares of one output channel against the two input channels: out = a left + b right. */
std::string fitOf (const std::vector<float>& left, const std::vector<float>& right, const std::vector<float>& out)
{
    double ll = 0, lr = 0, rr = 0, lo = 0, ro = 0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        ll += (double) left[i] * left[i];
        lr += (double) left[i] * right[i];
        rr += (double) right[i] * right[i];
        lo += (double) left[i] * out[i];
        ro += (double) right[i] * out[i];
    }

    const double determinant = ll * rr - lr * lr;
    const double a = (lo * rr - ro * lr) / determinant;
    const double b = (ro * ll - lo * lr) / determinant;
    double worst = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
        worst = std::max (worst, std::abs (out[i] - (a * left[i] + b * right[i])));

    char text[96];
    std::snprintf (text, sizeof (text), "%+.3f L %+.3f R (off by %.1g)", a, b, worst);
    return text;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double fastest (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;

        if (argument == "--bundle" && hasValue)
            options.bundle = argv[++i];
        else if (argument == "--passes" && hasValue)
            options.passes = std::max (1, std::atoi (argv[++i]));
        else if (argument == "--blocks" && hasValue)
            options.blocks = std::max (1, std::atoi (argv[++i]));
        else if (argument == "--block-size" && hasValue)
            options.blockSize = std::max (1, std::atoi (argv[++i]));
        else if (argument == "--only" && hasValue)
            options.only = argv[++i];
        else if (argument == "--in-place")
            options.inPlace = true;
        else
            return false;
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;

    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--bundle DIR] [--passes N] [--blocks N] [--block-size N] [--in-place] [--only TEXT]\n", argv[0]);
        return 2;
    }

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);

    if (! options.bundle.empty())
    {
        std::string bundleUri = "file://" + options.bundle;

        if (bundleUri.back() != '/')
            bundleUri += '/';

        LilvNode* bundle = lilv_new_uri (world, bundleUri.c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);
    }

    const RunClock clock;
    Host host (world, options);
    const auto all = contenders (QUORVEL_LV2_URI);
    std::vector<std::unique_ptr<Loaded>> loaded;

    std::printf ("Host: lilv; %d-frame blocks at %.0f Hz; %d passes over %d blocks of stereo noise; %s buffers;\n"
                 "timed: run() alone, %.2f ticks per ns, an empty bracket of %llu ticks subtracted per run.\n",
                 options.blockSize, sampleRate, options.passes, options.blocks, options.inPlace ? "in-place" : "separate in/out",
                 clock.ticksPerNanosecond, (unsigned long long) clock.overhead);
    std::printf ("Our bundle: %s\n\n", options.bundle.c_str());

    for (const auto& contender : all)
    {
        if (! options.only.empty() && contender.name.find (options.only) == std::string::npos)
            continue;

        std::string problem;
        auto instance = host.load (contender, problem);

        if (instance == nullptr)
            std::printf ("  %-36s %s: %s\n", contender.name.c_str(), contender.uri.c_str(), problem.c_str());
        else
            loaded.push_back (std::move (instance));
    }

    // The same input for everyone: uniform noise in [-1, 1], left and right independent.
    std::vector<std::vector<float>> source (2, std::vector<float> ((size_t) options.blocks * (size_t) options.blockSize));
    std::mt19937 random (1234u);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (auto& channel : source)
        for (auto& sample : channel)
            sample = noise (random);

    // The first run carries the parameter settings; one untimed pass then warms caches and predictors.
    for (auto& contender : loaded)
    {
        host.runBlock (*contender, source, 0, clock, true);

        for (int block = 1; block < options.blocks; ++block)
            host.runBlock (*contender, source, block, clock, false);

        // In place, the input ports hold the output after run(); the fit needs the input too.
        host.runBlock (*contender, source, 0, clock, false);
        const auto& out = options.inPlace ? contender->audioIn : contender->audioOut;
        std::vector<float> left (source[0].begin(), source[0].begin() + options.blockSize);
        std::vector<float> right (source[1].begin(), source[1].begin() + options.blockSize);
        contender->fit = "out L = " + fitOf (left, right, out[0]) + ", out R = " + fitOf (left, right, out[1]);
    }

    // Passes interleave the contenders, each pass in a rotated order, so that a busy moment of the
    // machine does not fall on one alone and none always follows the same neighbour.
    const double frames = (double) options.blocks * options.blockSize;

    for (int pass = 0; pass < options.passes; ++pass)
    {
        for (size_t k = 0; k < loaded.size(); ++k)
        {
            auto& contender = *loaded[(k + (size_t) pass) % loaded.size()];
            std::uint64_t ticks = 0;

            for (int block = 0; block < options.blocks; ++block)
                ticks += host.runBlock (contender, source, block, clock, false);

            contender.nanosecondsPerFrame.push_back (clock.nanoseconds (ticks) / frames);
        }
    }

    std::printf ("%-36s %-14s %10s %10s  %s\n", "plug-in", "job", "fastest", "median", "outputs fitted to the inputs");
    std::printf ("%-36s %-14s %10s %10s\n", "", "", "ns/frame", "ns/frame");

    for (const auto& contender : loaded)
        std::printf ("%-36s %-14s %10.3f %10.3f  %s\n", contender->contender->name.c_str(), nameOf (contender->contender->job),
                     fastest (contender->nanosecondsPerFrame), median (contender->nanosecondsPerFrame), contender->fit.c_str());

    std::printf ("\nGoals (fastest pass of each)\n");

    for (const auto job : { Job::NoOp, Job::ToMidSide, Job::FromMidSide })
    {
        const Loaded* ours = nullptr;
        const Loaded* bestPeer = nullptr;

        for (const auto& contender : loaded)
        {
            if (contender->contender->job != job)
                continue;

            if (contender->contender->ours)
                ours = contender.get();
            else if (bestPeer == nullptr || fastest (contender->nanosecondsPerFrame) < fastest (bestPeer->nanosecondsPerFrame))
                bestPeer = contender.get();
        }

        if (ours == nullptr || bestPeer == nullptr)
            continue;

        const double ratio = fastest (ours->nanosecondsPerFrame) / fastest (bestPeer->nanosecondsPerFrame);
        const double goal = job == Job::NoOp ? 3.0 : 1.0;
        std::printf ("  %-32s %.2fx %s (goal %.0fx): %s\n", ours->contender->name.c_str(), ratio, bestPeer->contender->name.c_str(), goal,
                     ratio <= goal ? "met" : "NOT met");
    }

    loaded.clear();
    lilv_world_free (world);
    return 0;
}
