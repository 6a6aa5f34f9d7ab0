// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays a known stereo signal into the two input ports of a JACK client and records its two output ports,
// then checks that the recorded frames are what the effect makes of the frames that went in (all switches
// off: the input, held within the input clamp). Usage: QuorvelJackProbe "<client name>"
// Exits 0 when the audio came through, 1 when it did not, 2 when the probe could not run.
// A cycle that a busy machine makes JACK drop (an xrun) may carry anything; at most a quarter of the
// recorded cycles may do so, and every other one must hold exactly the expected frames.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int numChannels = 2;
constexpr size_t framesToRecord = 16384;
// Cycles recorded after the connections are made are only kept once the graph has settled.
constexpr int cyclesToSkip = 4;
constexpr jack_nframes_t longestLag = 8192;

/** The signal at JACK frame time t: a sine per channel, with now and then a sample beyond the input
    clamp (left above 20, right below -20), which only a processor that ran can have brought back. */
float inputAt (int channel, jack_nframes_t t) noexcept
{
    constexpr double twoPi = 6.283185307179586;
    const double seconds = (double) (t % 48000u) / 48000.0;

    if (channel == 0)
        return t % 480u == 0u ? 25.0f : (float) (0.3 * std::sin (twoPi * 440.0 * seconds));

    return t % 480u == 240u ? -25.0f : (float) (0.2 * std::sin (twoPi * 660.0 * seconds));
}

/** What the effect returns for that input with every switch off. */
float expectedOutputAt (int channel, jack_nframes_t t) noexcept
{
    const float floor = channel == 0 ? -30.0f : -20.0f;
    return std::clamp (inputAt (channel, t), floor, 20.0f);
}

struct Probe
{
    jack_client_t* source = nullptr;
    jack_client_t* sink = nullptr;
    jack_port_t* outputs[numChannels] {};
    jack_port_t* inputs[numChannels] {};

    std::vector<float> recorded[numChannels];
    // Where each recorded cycle starts in the recording, and its JACK frame time.
    std::vector<std::pair<size_t, jack_nframes_t>> cycles;
    size_t numRecorded = 0;
    int cyclesSeen = 0;
    std::atomic<bool> armed { false };
    std::atomic<bool> done { false };
};

int playSignal (jack_nframes_t numFrames, void* arg)
{
    auto& probe = *static_cast<Probe*> (arg);
    const auto start = jack_last_frame_time (probe.source);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (probe.outputs[channel], numFrames));

        for (jack_nframes_t i = 0; i < numFrames; ++i)
            out[i] = inputAt (channel, start + i);
    }

    return 0;
}

int recordOutput (jack_nframes_t numFrames, void* arg)
{
    auto& probe = *static_cast<Probe*> (arg);

    if (! probe.armed.load (std::memory_order_acquire) || probe.done.load (std::memory_order_relaxed))
        return 0;

    if (probe.cyclesSeen++ < cyclesToSkip)
        return 0;

    if (probe.cycles.size() == probe.cycles.capacity())
        return 0;

    probe.cycles.emplace_back (probe.numRecorded, jack_last_frame_time (probe.sink));
    const auto count = std::min ((size_t) numFrames, framesToRecord - probe.numRecorded);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (probe.inputs[channel], numFrames));
        std::copy (in, in + count, probe.recorded[channel].begin() + (std::ptrdiff_t) probe.numRecorded);
    }

    probe.numRecorded += count;

    if (probe.numRecorded == framesToRecord)
        probe.done.store (true, std::memory_order_release);

    return 0;
}

std::vector<std::string> portsOf (jack_client_t* client, const std::string& clientName, unsigned long flags)
{
    std::vector<std::string> names;

    if (const char** ports = jack_get_ports (client, ("^" + clientName + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, flags))
    {
        for (const char** port = ports; *port != nullptr; ++port)
            names.emplace_back (*port);

        jack_free (ports);
    }

    return names;
}

/** Whether the recorded cycle holds exactly the output expected for the frames that went in `lag` frames
    before. */
bool cycleMatches (const Probe& probe, size_t cycle, jack_nframes_t lag)
{
    const auto [start, time] = probe.cycles[cycle];
    const auto end = cycle + 1 < probe.cycles.size() ? probe.cycles[cycle + 1].first : probe.numRecorded;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        for (size_t i = start; i < end; ++i)
        {
            const float expected = expectedOutputAt (channel, time + (jack_nframes_t) (i - start) - lag);

            if (std::memcmp (&probe.recorded[channel][i], &expected, sizeof (float)) != 0)
                return false;
        }
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s CLIENT\n", argv[0]);
        return 2;
    }

    const std::string target = argv[1];
    Probe probe;

    for (auto& channel : probe.recorded)
        channel.assign (framesToRecord, 0.0f);

    probe.cycles.reserve (framesToRecord);

    probe.source = jack_client_open ("quorvel_probe_source", JackNoStartServer, nullptr);
    probe.sink = jack_client_open ("quorvel_probe_sink", JackNoStartServer, nullptr);

    if (probe.source == nullptr || probe.sink == nullptr)
    {
        std::fprintf (stderr, "no JACK server to connect to\n");
        return 2;
    }

    const char* const outputNames[] = { "out_1", "out_2" };
    const char* const inputNames[] = { "in_1", "in_2" };

    for (int channel = 0; channel < numChannels; ++channel)
    {
        probe.outputs[channel] = jack_port_register (probe.source, outputNames[channel], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        probe.inputs[channel] = jack_port_register (probe.sink, inputNames[channel], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }

    jack_set_process_callback (probe.source, playSignal, &probe);
    jack_set_process_callback (probe.sink, recordOutput, &probe);

    if (jack_activate (probe.source) != 0 || jack_activate (probe.sink) != 0)
    {
        std::fprintf (stderr, "could not activate the probe's clients\n");
        return 2;
    }

    const auto targetInputs = portsOf (probe.source, target, JackPortIsInput);
    const auto targetOutputs = portsOf (probe.source, target, JackPortIsOutput);
    std::printf ("%s has %zu input and %zu output ports\n", target.c_str(), targetInputs.size(), targetOutputs.size());

    int result = 1;

    if (targetInputs.size() == numChannels && targetOutputs.size() == numChannels)
    {
        bool connected = true;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            connected = jack_connect (probe.source, jack_port_name (probe.outputs[channel]), targetInputs[channel].c_str()) == 0 && connected;
            connected = jack_connect (probe.sink, targetOutputs[channel].c_str(), jack_port_name (probe.inputs[channel])) == 0 && connected;
        }

        probe.armed.store (true, std::memory_order_release);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (connected && ! probe.done.load (std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        if (! connected)
        {
            std::printf ("could not connect the probe to %s\n", target.c_str());
        }
        else if (! probe.done.load (std::memory_order_acquire))
        {
            std::printf ("recorded only %zu of %zu frames within 20 s\n", probe.numRecorded, framesToRecord);
        }
        else
        {
            float peak[numChannels] {};

            for (int channel = 0; channel < numChannels; ++channel)
                for (const float sample : probe.recorded[channel])
                    peak[channel] = std::max (peak[channel], std::abs (sample));

            std::printf ("recorded %zu frames, peaks %.3f and %.3f\n", framesToRecord, (double) peak[0], (double) peak[1]);

            // The lag is the one at which some cycle matches; then every cycle is checked at it.
            size_t matching = 0;

            for (size_t first = 0; first < probe.cycles.size() && matching == 0; ++first)
            {
                for (jack_nframes_t lag = 0; lag <= longestLag && matching == 0; ++lag)
                {
                    if (! cycleMatches (probe, first, lag))
                        continue;

                    for (size_t cycle = 0; cycle < probe.cycles.size(); ++cycle)
                        matching += cycleMatches (probe, cycle, lag) ? 1u : 0u;

                    std::printf ("%zu of %zu cycles hold exactly the processed input, %u frames after it went in\n", matching,
                                 probe.cycles.size(), lag);
                }
            }

            if (matching > 0 && 4 * matching >= 3 * probe.cycles.size())
                result = 0;

            if (result != 0 && std::max (peak[0], peak[1]) <= 0.0f)
                std::printf ("the output is silent (is the input muted?)\n");
            else if (matching == 0)
                std::printf ("the output is not the processed input at any lag up to %u frames\n", longestLag);
            else if (result != 0)
                std::printf ("too many cycles do not hold the processed input\n");
        }
    }

    jack_client_close (probe.sink);
    jack_client_close (probe.source);
    return result;
}
