// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CyclingTransport.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations { 0 };
std::atomic<bool> counting { false };

struct AllocationCounter
{
    AllocationCounter() { counting = true; }
    ~AllocationCounter() { counting = false; }
    long count() const { return allocations.load(); }
};
} // namespace

void* operator new (std::size_t size)
{
    if (counting)
        ++allocations;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// The library's own nothrow new (std::stable_sort's buffer, for one) is freed through the delete below, so
// it must come from malloc too.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;

    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

#if ! defined(__cpp_sized_deallocation)
// <new> declares the sized form only where sized deallocation is on.
void operator delete (void* p, std::size_t) noexcept;
#endif

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

TEST (Realtime, ProcessBlockAllocatesNothingInAnyModeOrLayout)
{
    for (const auto& layout : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        TranzelAudioProcessor processor;
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout);
        buses.outputBuses.add (layout);
        ASSERT_TRUE (processor.setBusesLayout (buses));
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        juce::AudioBuffer<float> buffer (layout.size(), 512);
        juce::MidiBuffer midi;
        // Playback starts, plays on, is located and wraps at a loop's end while the modes change.
        CyclingTransport transport;
        processor.setPlayHead (&transport);

        // Three times through the sixteen modes, so that each meets other steps of the transport's cycle.
        for (int block = 0; block < 48; ++block, transport.Advance (512))
        {
            const int combination = block % 16;
            processor.toMidSide->setValueNotifyingHost ((combination & 1) ? 1.0f : 0.0f);
            processor.fromMidSide->setValueNotifyingHost ((combination & 2) ? 1.0f : 0.0f);
            processor.toSampleDelta->setValueNotifyingHost ((combination & 4) ? 1.0f : 0.0f);
            processor.fromSampleDelta->setValueNotifyingHost ((combination & 8) ? 1.0f : 0.0f);
            // A moved level makes the next block recalculate and ramp, and so renew the clamp's gain.
            processor.softClampLevel->setValueNotifyingHost ((float) combination / 15.0f);

            for (int i = 0; i < 512; ++i)
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.setSample (channel, i, (float) std::sin (i * 0.01 * (channel + 1)));

            allocations = 0;
            {
                AllocationCounter counter;
                processor.processBlock (buffer, midi);
                EXPECT_EQ (counter.count(), 0) << layout.getDescription() << ", block " << block;
            }
        }

        processor.setPlayHead (nullptr);
    }
}
