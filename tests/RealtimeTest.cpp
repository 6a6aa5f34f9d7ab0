#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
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

void operator delete (void* p) noexcept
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

TEST (Realtime, ProcessBlockAllocatesNothingInAnyMode)
{
    TranzelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int combination = 0; combination < 16; ++combination)
    {
        processor.toMidSide->setValueNotifyingHost ((combination & 1) ? 1.0f : 0.0f);
        processor.fromMidSide->setValueNotifyingHost ((combination & 2) ? 1.0f : 0.0f);
        processor.toSampleDelta->setValueNotifyingHost ((combination & 4) ? 1.0f : 0.0f);
        processor.fromSampleDelta->setValueNotifyingHost ((combination & 8) ? 1.0f : 0.0f);
        processor.RequestPreCalculate();

        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, (float) std::sin (i * 0.01));
            buffer.setSample (1, i, (float) std::cos (i * 0.02));
        }

        allocations = 0;
        {
            AllocationCounter counter;
            processor.processBlock (buffer, midi);
            EXPECT_EQ (counter.count(), 0) << combination;
        }
    }
}
