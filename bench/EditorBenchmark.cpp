#include "BenchmarkSuites.h"

#include "plugin/PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** One full paint of the window, as the host's window would be painted, rendered into an image. */
void renderWindow (juce::Component& editor, juce::Image& image)
{
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
}

void repaintWindow (benchmark::State& state)
{
    TranzelAudioProcessor processor;
    TranzelAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    renderWindow (editor, image);

    for (auto _ : state)
    {
        renderWindow (editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

// One 33 ms tick while the window is open: the poll of every parameter, then the repaint it asks for.
void tick (benchmark::State& state)
{
    TranzelAudioProcessor processor;
    TranzelAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    renderWindow (editor, image);

    for (auto _ : state)
    {
        editor.timerCallback();
        renderWindow (editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

void pollOnly (benchmark::State& state)
{
    TranzelAudioProcessor processor;
    TranzelAudioProcessorEditor editor (processor);

    for (auto _ : state)
        editor.timerCallback();
}
} // namespace

void registerEditorBenchmarks()
{
    benchmark::RegisterBenchmark ("Editor/Repaint", repaintWindow)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Editor/Tick", tick)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Editor/TimerCallback", pollOnly)->Unit (benchmark::kMicrosecond);
}
