// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProcessorRender.h"

#include "plugin/PluginProcessor.h"

#include <cstdio>

// Renders what the processor class makes of the shared input for every parameter case, into the file
// that the host tests compare the loaded plug-ins with.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto input = quorvel::host::makeInput();
    std::vector<quorvel::host::StereoSignal> outputs;

    for (int index = 0; index < quorvel::host::numCases; ++index)
    {
        TranzelAudioProcessor processor;

        if (! quorvel::host::applyParameterValues (processor, quorvel::host::makeCase (index)))
        {
            std::fprintf (stderr, "the processor lacks one of the six parameters\n");
            return 1;
        }

        outputs.push_back (quorvel::host::renderStereo (processor, input));
    }

    if (! quorvel::host::writeReference (argv[1], outputs))
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    return 0;
}
