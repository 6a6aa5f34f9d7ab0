// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchmarkSuites.h"

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void getState (benchmark::State& state)
{
    TranzelAudioProcessor processor;
    // The parameter is changed before timing starts, so each timed call serialises a state that
    // holds a non-default value.
    processor.softClampLevel->setValueNotifyingHost (0.3f);
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        // Resetting first means every iteration writes the state into an empty block, and the
        // "bytes" counter shows the size of one state.
        block.reset();
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.counters["bytes"] = (double) block.getSize();
}

void setState (benchmark::State& state)
{
    // The state is built once, outside the timed loop, from a source processor with two parameters
    // changed; each iteration then restores those same bytes into a second processor.
    TranzelAudioProcessor source;
    source.softClampLevel->setValueNotifyingHost (0.3f);
    source.dcRemover->setValueNotifyingHost (0.8f);
    juce::MemoryBlock block;
    source.getStateInformation (block);

    TranzelAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.counters["bytes"] = (double) block.getSize();
}
} // namespace

void registerStateBenchmarks()
{
    benchmark::RegisterBenchmark ("State/Get", getState)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("State/Set", setState)->Unit (benchmark::kMicrosecond);
}
