#include "tests/MinimalProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
/** A processor that records what the base hands to its hooks and echoes every frame. */
class ProbeProcessor final : public MinimalProcessor
{
public:
    void PreCalculate() override
    {
        preCalculateFrames.push_back (framesProcessed);
        sampleRateSeen = GetValidSampleRate();
    }

    StereoSample ProcessPerSample (StereoSample in) override
    {
        inputs.push_back (in);
        ++framesProcessed;

        if (requestAtFrame == framesProcessed)
            RequestPreCalculate();

        return { in.left * 2.0f, in.right * 3.0f };
    }

    void ProcessPerBuffer (juce::AudioBuffer<float>&, int numSamples) override
    {
        perBufferCounts.push_back (numSamples);
        perBufferSawFrames.push_back (framesProcessed);
    }

    void setLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        ASSERT_TRUE (setBusesLayout (layout));
    }

    void process (int numSamples)
    {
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
    long requestAtFrame = -1;
    double sampleRateSeen = 0.0;
};

constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
} // namespace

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

    for (size_t i = 1; i < probe.preCalculateFrames.size(); ++i)
        EXPECT_EQ (probe.preCalculateFrames[i] - probe.preCalculateFrames[i - 1], juce::AudioProcessorQuorvel::preCalculatePeriod);
}

TEST (ProcessorBase, RequestsRunBeforeTheNextFrameOnceEach)
{
    ProbeProcessor probe;
    probe.process (10);
    ASSERT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));

    // Several requests between blocks give one call, before the first frame of the next block.
    probe.RequestPreCalculate();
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
    probe.process (0);

    EXPECT_EQ (probe.perBufferCounts, std::vector<int> ({ 0 }));
    EXPECT_TRUE (probe.preCalculateFrames.empty());
    EXPECT_TRUE (probe.inputs.empty());

    // The pending request and the count survive the empty block.
    probe.process (1);
    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0 }));
    EXPECT_EQ (probe.perBufferSawFrames, std::vector<long> ({ 0, 0 }));
}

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
        EXPECT_EQ (probe.inputs[i].left, cases[i].expectedLeft) << i;
        EXPECT_EQ (probe.inputs[i].right, cases[i].expectedRight) << i;
        EXPECT_EQ (buffer.getSample (0, (int) i), cases[i].expectedLeft * 2.0f) << i;
        EXPECT_EQ (buffer.getSample (1, (int) i), cases[i].expectedRight * 3.0f) << i;
    }
}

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
    EXPECT_EQ (midi.data, before.data);
}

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

TEST (ProcessorBase, PrepareToPlayRequestsARecalculation)
{
    ProbeProcessor probe;
    probe.process (4);
    probe.prepareToPlay (48000.0, 4);
    probe.process (4);

    EXPECT_EQ (probe.preCalculateFrames, std::vector<long> ({ 0, 4 }));
}
