// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchmarkSuites.h"

#include "plugin/PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** The editor as a host shows it: a child of the host's window, painted into an image of the window. */
struct HostedEditor
{
    TranzelAudioProcessor processor;
    TranzelAudioProcessorEditor editor { processor };
    juce::Component window;
    juce::Image image { juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true };

    HostedEditor()
    {
        window.setSize (editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        render();
    }

    void render()
    {
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
};

// One full repaint: everything in the window is drawn afresh.
void repaintWindow (benchmark::State& state)
{
    HostedEditor hosted;

    for (auto _ : state)
    {
        hosted.editor.repaint();
        hosted.render();
    }
}

// One 33 ms tick while the window is open and nothing changes: the poll of every parameter, then the
// repaint it asks for.
void tick (benchmark::State& state)
{
    HostedEditor hosted;

    for (auto _ : state)
    {
        hosted.editor.timerCallback();
        hosted.render();
    }
}

// A tick while the host moves a knob's parameter: the knob and its value text change every time.
void tickWithAutomation (benchmark::State& state)
{
    HostedEditor hosted;
    hosted.processor.fromSampleDelta->setValueNotifyingHost (1.0f);
    bool high = false;

    for (auto _ : state)
    {
        high = ! high;
        hosted.processor.softClampLevel->setValueNotifyingHost (high ? 0.75f : 0.25f);
        hosted.editor.timerCallback();
        hosted.render();
    }
}

void pollOnly (benchmark::State& state)
{
    HostedEditor hosted;

    for (auto _ : state)
        hosted.editor.timerCallback();
}
} // namespace

void registerEditorBenchmarks()
{
    benchmark::RegisterBenchmark ("Editor/Repaint", repaintWindow)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Editor/Tick", tick)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Editor/TickWhileAutomated", tickWithAutomation)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Editor/TimerCallback", pollOnly)->Unit (benchmark::kMicrosecond);
}
