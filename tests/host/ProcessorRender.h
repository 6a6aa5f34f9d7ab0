#pragma once

#include "ReferenceSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

/* Drives any audio processor the way a host does: the processor class itself in the reference
   renderer, or a plug-in instance that JUCE's hosting loaded from the built binary. */
namespace quorvel::host
{

/** The parameter with the given name, or nullptr. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

/** Sets the six parameters by name; false when one of them is missing. */
bool applyParameterValues (juce::AudioProcessor& processor, const ParameterValues& values);

/** Prepares the processor for stereo at the shared rate and maximum block size. JUCE's LV2 host makes a new
    plug-in instance at every preparation and carries over only what the plug-in's saved state holds, which
    lacks parameter values set since the last block: a test prepares its hosted LV2 before it sets them. */
void prepareStereo (juce::AudioProcessor& processor);

/** Runs the input through the processor in the shared block sizes, after preparing it as prepareStereo
    does unless it is prepared so already. */
StereoSignal renderStereo (juce::AudioProcessor& processor, const StereoSignal& input);

} // namespace quorvel::host
