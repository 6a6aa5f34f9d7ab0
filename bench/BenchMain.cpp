// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchmarkSuites.h"
#include "FrameRatioReporter.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// Matches by prefix, so "--benchmark_repetitions=3" counts as given. The loop starts at 1 to skip
// the program name.
bool hasFlag (int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], prefix, std::strlen (prefix)) == 0)
            return true;

    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // The editor benchmarks need the message manager and fonts, as in a host.
    juce::ScopedJuceInitialiser_GUI juce;

    // On a shared machine several repetitions, interleaved at random, compare cases fairly.
    std::vector<char*> arguments (argv, argv + argc);
    // These are writable char arrays rather than literals because arguments holds char*. As locals
    // of main they outlive every benchmark call that reads the parsed flags.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.05";

    // Each default is appended only when the command line has none of that flag, so a flag the
    // user gives always wins.
    if (! hasFlag (argc, argv, "--benchmark_repetitions"))
        arguments.push_back (repetitions);
    if (! hasFlag (argc, argv, "--benchmark_enable_random_interleaving"))
        arguments.push_back (interleaving);
    if (! hasFlag (argc, argv, "--benchmark_min_time"))
        arguments.push_back (minTime);

    // Initialize removes the flags it understands and lowers count. Anything left beyond the
    // program name makes ReportUnrecognizedArguments return true, and the program exits with 1.
    int count = (int) arguments.size();
    benchmark::Initialize (&count, arguments.data());

    if (benchmark::ReportUnrecognizedArguments (count, arguments.data()))
        return 1;

    registerProcessBenchmarks();
    registerStateBenchmarks();
    registerEditorBenchmarks();
    registerFadeBenchmarks();

    // The reporter gathers each case's costs as the runs are reported, so printSummary only has
    // figures once RunSpecifiedBenchmarks has returned.
    FrameRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
