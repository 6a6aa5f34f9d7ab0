// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/MinimalProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
/** A processor that records what the base hands to its hooks and echoes every frame. */
class ProbeProcessor final : public MinimalProcessor
{
public:
    // Records the frame count at the moment of each recalculation, so each entry is the index of
    // the first frame the recalculation comes before, and keeps the guarded sample rate as it
    // stands then.
    void PreCalculate() override
    {
        preCalculateFrames.push_back (framesProcessed);
        sampleRateSeen = GetValidSampleRate();
    }

    // Keeps the clamped input the base hands over and counts the frame. The output doubles left
    // and triples right, so the tests can tell which channel each written sample came from and
    // that the hook's result reaches the buffer.
    StereoSample ProcessPerSample (StereoSample in) override
    {
        inputs.push_back (in);
        ++framesProcessed;

        // The default of -1 never matches, because the count is at least 1 here. With 25, the
        // match comes after the 25th frame, so the recalculation runs before frame 26 and is
        // recorded as 25.
        if (requestAtFrame == framesProcessed)
            RequestPreCalculate();

        return { in.left * 2.0f, in.right * 3.0f };
    }

    // The empty-block test sees a count of 0 here for a one-frame block, so this hook runs before
    // the frames of its block are processed.
    void ProcessPerBuffer (juce::AudioBuffer<float>&, int numSamples) override
    {
        perBufferCounts.push_back (numSamples);
        perBufferSawFrames.push_back (framesProcessed);
    }

    // Builds one input bus and one output bus. ASSERT_TRUE in a void helper returns only from this
    // helper, so a refused layout still fails the test.
    void setLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        ASSERT_TRUE (setBusesLayout (layout));
    }

    void process (int numSamples)
    {
        // Sized for the wider of the two sides, so a layout with more outputs than inputs has a
        // channel for every output. Clearing it gives silent input.
        juce::AudioBuffer<float> buffer (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()), numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    std::vector<long> preCalculateFrames;
    std::vector<int> perBufferCounts;
    std::vector<long> perBufferSawFrames;
    std::vector<StereoSample> inputs;
    long framesProcessed = 0;
    // Frame count after which the hook requests a recalculation; -1 means never.
    long requestAtFrame = -1;
    double sampleRateSeen = 0.0;
};

/** A processor with a span hook: records every span and every recalculation, and processes each span in
    place as ProbeProcessor does each frame. Its per-frame hook must never be called. */
class SpanProbe final : public MinimalProcessor
{
public:
    // One call of the span hook: the frame count before the span, the span's length, and whether a
    // right channel pointer was given.
    struct Span
    {
        long start;
        int length;
        bool stereo;

        // Equality and PrintTo let EXPECT_EQ compare vectors of spans and print them readably when
        // they differ.
        bool operator== (const Span& other) const { return start == other.start && length == other.length && stereo == other.stereo; }

        friend void PrintTo (const Span& span, std::ostream* out)
        {
            *out << "{ " << span.start << ", " << span.length << (span.stereo ? ", stereo }" : ", mono }");
        }
    };

    void PreCalculate() override { preCalculateFrames.push_back (framesProcessed); }

    // Only counts its calls. The tests expect none, because the base must use the span hook
    // instead whenever it is overridden.
    StereoSample ProcessPerSample (StereoSample in) override
    {
        ++perSampleCalls;
        return in;
    }

    void ProcessSpan (float* left, float* right, int numSamples) override
    {
        // The start is recorded before the count advances, so it is the index of the span's first
        // frame.
        spans.push_back ({ framesProcessed, numSamples, right != nullptr });

        for (int i = 0; i < numSamples; ++i)
        {
            const float l = ClampLeftInput (left[i]);
            // With a null right pointer (mono), the clamped left value stands in for the right
            // one, as the base does for the frame hook in mono.
            const float r = right != nullptr ? ClampRightInput (right[i]) : l;
            left[i] = l * 2.0f;

            if (right != nullptr)
                right[i] = r * 3.0f;
        }

        // The count is advanced only after the loop, so the next span starts where this one ended.
        framesProcessed += numSamples;

        // The request is made after this span's frames, so it can only take effect from the next
        // span onward.
        if (requestInNextSpan)
        {
            RequestPreCalculate();
            requestInNextSpan = false;
        }
    }

    void setLayout (const juce::AudioChannelSet& set)
    {
        BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (setBusesLayout (layout));
    }

    void process (int numSamples)
    {
        // Input and output use the same set here, so the output channel count covers both sides.
        juce::AudioBuffer<float> buffer (getTotalNumOutputChannels(), numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    std::vector<Span> spans;
    std::vector<long> preCalculateFrames;
    long framesProcessed = 0;
    int perSampleCalls = 0;
    bool requestInNextSpan = false;
};

constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// Frames between periodic recalculations. The span test gives it as 2^18 - 1.
constexpr long period = juce::AudioProcessorQuorvel::preCalculatePeriod;
} // namespace

// The block sizes add up to 182829 per round. Five rounds, 914145 frames, pass 3 * 262143 + 1000,
// so recalculations fall at 0, 262143, 524286 and 786429: four calls, most of them in the middle
// of a block.
TEST (ProcessorBase, PreCalculateRunsFirstThenEvery262143Frames)
{
    ProbeProcessor probe;
    const int blockSizes[] = { 1, 7, 4096, 333, 65536, 100000, 12345, 511 };
    long total = 0;

    while (total < 3L * 262143 + 1000)
    {
        for (auto n : blockSizes)
        {
            probe.process (n);
            total += n;
        }
    }

    ASSERT_GE (probe.preCalculateFrames.size(), 4u);
    EXPECT_EQ (probe.preCalculateFrames[0], 0);

    // Every gap equals the period exactly, so the count does not drift with block boundaries.
    for (size_t i = 1; i < probe.preCalculateFrames.size(); ++i)
        EXPECT_EQ (probe.preCalculateFrames[i] - probe.preCalculateFrames[i - 1], juce::AudioProcessorQuorvel::preCalculatePeriod);
}

TEST (ProcessorBase, RequestsRunBeforeTheNextFrameOnceEach)
{
    ProbeProcessor probe;
    // A fresh processor has a request pending, so its first recalculation comes before frame 0.
    probe.process (10);
    ASSERT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));

    // Several requests between blocks give one call, before the first frame of the next block.
    probe.RequestPreCalculate();
    // The two requests merge into one call.
    probe.RequestPreCalculate();
    probe.process (10);
    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 10 }));

    // A request made while a block runs takes effect at the next frame of that block.
    probe.requestAtFrame = 25;
    probe.process (10);
    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 10, 25 }));

    // The periodic count restarts from a requested call.
    probe.process (juce::AudioProcessorQuorvel::preCalculatePeriod + 5);
    EXPECT_EQ (probe.preCalculateFrames.back(), 25 + juce::AudioProcessorQuorvel::preCalculatePeriod);
}

TEST (ProcessorBase, EmptyBlockOnlyCallsProcessPerBuffer)
{
    ProbeProcessor probe;
    // A block of zero frames runs the per-buffer hook only. The pending first request waits for a
    // real frame.
    probe.process (0);

    EXPECT_EQ (probe.perBufferCounts, std::vector<int> ({ 0 }));
    EXPECT_TRUE (probe.preCalculateFrames.empty());
    EXPECT_TRUE (probe.inputs.empty());

    // The pending request and the count survive the empty block.
    probe.process (1);
    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));
    EXPECT_EQ (probe.perBufferSawFrames, std::vector<long> ({ 0, 0 }));
}

// Cases pin the clamp ranges: left to [-30, 20], right to [-20, 20], with infinities going to the
// nearest bound.
TEST (ProcessorBase, ClampsInputBeforeTheHook)
{
    struct ClampCase
    {
        float left, right, expectedLeft, expectedRight;
    };

    const ClampCase cases[] = {
        { -25.0f, -25.0f, -25.0f, -20.0f },
        { 25.0f, 25.0f, 20.0f, 20.0f },
        { -31.0f, 0.5f, -30.0f, 0.5f },
        { inf, inf, 20.0f, 20.0f },
        { -inf, -inf, -30.0f, -20.0f },
        { 0.25f, -0.75f, 0.25f, -0.75f },
    };

    ProbeProcessor probe;
    juce::AudioBuffer<float> buffer (2, (int) std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        buffer.setSample (0, i, cases[i].left);
        buffer.setSample (1, i, cases[i].right);
    }

    juce::MidiBuffer midi;
    probe.processBlock (buffer, midi);

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        // Streaming the index labels a failure with its case.
        EXPECT_EQ (probe.inputs[i].left, cases[i].expectedLeft) << i;
        EXPECT_EQ (probe.inputs[i].right, cases[i].expectedRight) << i;
        // The written samples are the clamped inputs times 2 and 3, so the hook received clamped
        // values, not the raw ones.
        EXPECT_EQ (buffer.getSample (0, (int) i), cases[i].expectedLeft * 2.0f) << i;
        EXPECT_EQ (buffer.getSample (1, (int) i), cases[i].expectedRight * 3.0f) << i;
    }
}

// The clamp maps no NaN to a bound: NaN reaches the hook on both channels.
TEST (ProcessorBase, NaNReachesTheHookUnchanged)
{
    ProbeProcessor probe;
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, quietNaN);
    buffer.setSample (1, 0, quietNaN);
    juce::MidiBuffer midi;
    probe.processBlock (buffer, midi);

    EXPECT_TRUE (std::isnan (probe.inputs[0].left));
    EXPECT_TRUE (std::isnan (probe.inputs[0].right));
}

// In mono the one channel is clamped as left and handed over as both sides. The right value is -25
// and not -20, and only the left result is written: -25 * 2 = -50, 0.5 * 2 = 1.
TEST (ProcessorBase, MonoPassesTheChannelAsBothAndKeepsOnlyLeft)
{
    ProbeProcessor probe;
    probe.setLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono());

    juce::AudioBuffer<float> buffer (1, 2);
    buffer.setSample (0, 0, -25.0f);
    buffer.setSample (0, 1, 0.5f);
    juce::MidiBuffer midi;
    probe.processBlock (buffer, midi);

    EXPECT_EQ (probe.inputs[0].left, -25.0f);
    EXPECT_EQ (probe.inputs[0].right, -25.0f);
    EXPECT_EQ (probe.inputs[1].right, 0.5f);
    EXPECT_EQ (buffer.getSample (0, 0), -50.0f);
    EXPECT_EQ (buffer.getSample (0, 1), 1.0f);
}

// With a mono input and four outputs, channel 1 is cleared before the hook reads it, so right is 0
// and its output 0 * 3 stays 0. Channels 2 and 3 are cleared too.
TEST (ProcessorBase, SurplusOutputsAreClearedAndExtraChannelsPassThrough)
{
    ProbeProcessor probe;
    probe.setLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::quadraphonic());

    juce::AudioBuffer<float> buffer (4, 8);
    for (int channel = 0; channel < 4; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 8);

    juce::MidiBuffer midi;
    probe.processBlock (buffer, midi);

    // Channel 1 is cleared before the hook reads it; 2 and 3 are cleared and left alone.
    EXPECT_EQ (probe.inputs[0].right, 0.0f);
    for (int channel = 1; channel < 4; ++channel)
        EXPECT_EQ (buffer.getMagnitude (channel, 0, 8), 0.0f) << channel;

    // With four channels in and out, channel 1 holds 0.5 * 3 = 1.5, and channels 2 and 3 keep
    // their input.
    ProbeProcessor sameCount;
    sameCount.setLayout (juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic());
    for (int channel = 0; channel < 4; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 8);

    sameCount.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getSample (2, 3), 0.5f);
    EXPECT_EQ (buffer.getSample (3, 7), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 0), 1.5f);
}

TEST (ProcessorBase, LeavesMidiAlone)
{
    ProbeProcessor probe;
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    const juce::MidiBuffer before (midi);

    probe.processBlock (buffer, midi);

    ASSERT_EQ (midi.getNumEvents(), 1);
    // Compares the raw event bytes, so neither the content nor the sample position may change.
    EXPECT_EQ (midi.data, before.data);
}

// Rates from 1000 to 10000000000 inclusive are taken. Zero, negative, NaN, infinite and larger
// values keep the last rate taken. Before any is taken the guard gives 96000.
TEST (ProcessorBase, SampleRateGuardKeepsTheLastPlausibleRate)
{
    struct RateCase
    {
        double hostRate;
        double expected;
    };

    // Applied in order: each row starts from the state the previous one left.
    const RateCase cases[] = {
        { 0.0, 96000.0 },
        { 999.0, 96000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 96000.0 },
        { 1000.0, 1000.0 },
        { 10000000001.0, 1000.0 },
        { 44100.0, 44100.0 },
        { -48000.0, 44100.0 },
        { 10000000000.0, 10000000000.0 },
        { inf, 10000000000.0 },
    };

    ProbeProcessor probe;

    for (const auto& c : cases)
    {
        probe.setRateAndBufferSizeDetails (c.hostRate, 512);
        EXPECT_EQ (probe.GetValidSampleRate(), c.expected) << c.hostRate;
    }
}

// prepareToPlay requests a recalculation, so it runs before the first frame of the next block,
// frame 4.
TEST (ProcessorBase, PrepareToPlayRequestsARecalculation)
{
    ProbeProcessor probe;
    probe.process (4);
    probe.prepareToPlay (48000.0, 4);
    probe.process (4);

    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 4 }));
}

TEST (ProcessorBase, FrameHookSeesEveryFrameAndThePeriodRestartsAtARequestWithinABlock)
{
    ProbeProcessor probe;
    // Covers frames 0 to period - 11, so only the first recalculation runs.
    probe.process (period - 10);
    ASSERT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));

    // The block holds the periodic frame, but a request five frames before it restarts the count.
    probe.requestAtFrame = period - 5;
    // Covers frames period - 10 to period + 89. The call after frame period - 5 replaces the one
    // due at period, and the next falls 2 * period - 5 inside the following block.
    probe.process (100);
    probe.process (period);

    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, period - 5, 2 * period - 5 }));
    // One stored input per frame: no frame is skipped or repeated around the recalculations.
    EXPECT_EQ ((long) probe.inputs.size(), probe.framesProcessed);
    EXPECT_EQ (probe.framesProcessed, 2 * period + 90);
}

TEST (ProcessorBase, SpanHookGetsTheBlockCutExactlyWhereARecalculationFallsDue)
{
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        // Labels each failure with the layout it happened under.
        SCOPED_TRACE (layout.getDescription());
        SpanProbe probe;
        probe.setLayout (layout);
        const bool stereo = layout.size() == 2;

        // The pending request of a fresh processor comes before the first frame; the block stays whole.
        probe.process (100);
        EXPECT_EQ (probe.spans, std::vector<SpanProbe::Span> ({ { 0, 100, stereo } }));
        EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));

        // A request between blocks recalculates at the next block's start, which is no extra cut.
        probe.RequestPreCalculate();
        probe.process (50);
        EXPECT_EQ (probe.spans.back(), (SpanProbe::Span { 100, 50, stereo }));

        // A request made while a span runs counts from the next span: here, the next block.
        probe.requestInNextSpan = true;
        probe.process (30);
        probe.process (20);
        EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 100, 180 }));
        // Spans so far: {0,100}, {100,50}, {150,30} and {180,20}. The request set in the 30-frame
        // span took effect at 180, the start of the next block.
        EXPECT_EQ (probe.spans.size(), 4u);

        // The periodic count cuts the block at the frame where it falls due, 2^18 - 1 frames after the
        // last recalculation, and cuts it again a whole period later.
        const long due = 180 + period;
        // This block covers frames 200 to due - 8. It holds no due frame, so it stays one span.
        probe.process ((int) (due - 200 - 7));
        // Covers frames due - 7 to due + period + 12. It is cut at due and again at due + period,
        // giving spans of 7, period and 13 frames.
        probe.process ((int) period + 20);

        const std::vector<SpanProbe::Span> lastSpans (probe.spans.end() - 4, probe.spans.end());
        EXPECT_EQ (lastSpans, std::vector<SpanProbe::Span> ({ { 200, (int) (due - 207), stereo },
                                                              { due - 7, 7, stereo },
                                                              { due, (int) period, stereo },
                                                              { due + period, 13, stereo } }));
        EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 100, 180, due, due + period }));
        // Confirms the base never fell back to the per-frame hook in either layout.
        EXPECT_EQ (probe.perSampleCalls, 0);
    }
}

TEST (ProcessorBase, EmptyBlockGivesTheSpanHookNothing)
{
    SpanProbe probe;
    // No span of zero frames is handed over, and the first request waits for a real frame.
    probe.process (0);
    EXPECT_TRUE (probe.spans.empty());
    EXPECT_TRUE (probe.preCalculateFrames.empty());

    probe.process (3);
    // The default layout gives a right channel, so the span is stereo.
    EXPECT_EQ (probe.spans, std::vector<SpanProbe::Span> ({ { 0, 3, true } }));
    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));
}

TEST (ProcessorBase, SpanHookClampsAsTheFrameHookIsGivenItsFrames)
{
    // The span hook gets the host's samples and clamps them with the base's own clamp, so that both
    // kinds of hook see the same values: the per-frame probe sees them through the base's loop.
    const float inputs[][2] = { { -25.0f, -25.0f }, { 25.0f, 25.0f }, { -31.0f, 0.5f }, { inf, inf }, { -inf, -inf }, { 0.25f, -0.75f }, { quietNaN, quietNaN }, { -0.0f, 20.0f } };
    const int n = (int) std::size (inputs);

    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        SCOPED_TRACE (layout.getDescription());
        // Two channels for stereo, one for mono. Mono rows use only each pair's first value.
        const int channels = layout.size();
        juce::AudioBuffer<float> spanBuffer (channels, n), frameBuffer (channels, n);

        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < channels; ++channel)
                spanBuffer.setSample (channel, i, inputs[i][channel]);

        // Both processors start from identical input.
        frameBuffer.makeCopyOf (spanBuffer);

        SpanProbe spans;
        ProbeProcessor frames;
        spans.setLayout (layout);
        frames.setLayout (layout, layout);
        juce::MidiBuffer midi;
        spans.processBlock (spanBuffer, midi);
        frames.processBlock (frameBuffer, midi);

        for (int i = 0; i < n; ++i)
        {
            for (int channel = 0; channel < channels; ++channel)
            {
                const float fromSpan = spanBuffer.getSample (channel, i), fromFrame = frameBuffer.getSample (channel, i);
                // NaN never equals itself, so NaN results match through isnan. equal_to treats
                // -0.0 and 0.0 as equal, so the sign of zero is not checked.
                EXPECT_TRUE (std::equal_to<float>() (fromSpan, fromFrame) || (std::isnan (fromSpan) && std::isnan (fromFrame)))
                    << "frame " << i << " channel " << channel << ": " << fromSpan << " against " << fromFrame;
            }
        }
    }

    // The clamps are static, so they can be checked without a processor: left floors at -30, right
    // at -20, both cap at 20, and NaN passes.
    EXPECT_EQ (juce::AudioProcessorQuorvel::ClampLeftInput (-25.0f), -25.0f);
    EXPECT_EQ (juce::AudioProcessorQuorvel::ClampRightInput (-25.0f), -20.0f);
    EXPECT_EQ (juce::AudioProcessorQuorvel::ClampLeftInput (-inf), -30.0f);
    EXPECT_EQ (juce::AudioProcessorQuorvel::ClampRightInput (inf), 20.0f);
    EXPECT_TRUE (std::isnan (juce::AudioProcessorQuorvel::ClampLeftInput (quietNaN)));
    EXPECT_TRUE (std::isnan (juce::AudioProcessorQuorvel::ClampRightInput (quietNaN)));
}
