/*
 * Drives an audio processor the way a host does: parameters are found by display name and set with
 * normalised values, and renderStereo prepares the processor when needed, feeds the input through
 * in the shared block sizes and then releases it.
 */
#include "ProcessorRender.h"

namespace quorvel::host
{

// Linear search on names cut to 100 characters; the first match wins.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

bool applyParameterValues (juce::AudioProcessor& processor, const ParameterValues& values)
{
    // Value i goes to the parameter named parameterNames[i]; a missing one stops the loop with
    // earlier values already set.
    for (size_t index = 0; index < values.size(); ++index)
    {
        auto* parameter = findParameter (processor, parameterNames[index]);

        if (parameter == nullptr)
            return false;

        parameter->setValue (values[index]);
    }

    return true;
}

void prepareStereo (juce::AudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

StereoSignal renderStereo (juce::AudioProcessor& processor, const StereoSignal& input)
{
    const double rate = processor.getSampleRate();

    // Re-prepares only when the rate differs in either direction or the block size is not 512.
    if (rate < sampleRate || rate > sampleRate || processor.getBlockSize() != maximumBlockSize)
        prepareStereo (processor);

    StereoSignal output { std::vector<float> (input.left.size()), std::vector<float> (input.right.size()) };
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    size_t start = 0;

    for (const int blockSize : blockSizes)
    {
        // A block that no longer fits ends the loop and leaves the rest of the output at zero.
        if (start + (size_t) blockSize > input.left.size())
            break;

        buffer.setSize (2, blockSize, false, false, true);
        buffer.copyFrom (0, 0, input.left.data() + start, blockSize);
        buffer.copyFrom (1, 0, input.right.data() + start, blockSize);
        midi.clear();

        processor.processBlock (buffer, midi);

        std::copy_n (buffer.getReadPointer (0), blockSize, output.left.begin() + (std::ptrdiff_t) start);
        std::copy_n (buffer.getReadPointer (1), blockSize, output.right.begin() + (std::ptrdiff_t) start);
        start += (size_t) blockSize;
    }

    processor.releaseResources();
    return output;
}

} // namespace quorvel::host
