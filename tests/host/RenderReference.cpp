#include "ProcessorRender.h"

#include "plugin/PluginProcessor.h"

#if QUORVEL_WITH_LV2
    #include "lv2/Lv2ParameterPort.h"
#endif

#include <cstdio>

// Renders what the processor class makes of the shared input for every parameter case, into the file
// that the host tests compare the loaded plug-ins with; and, where the LV2 is built, writes the cases'
// values as its control ports take them.
int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf (stderr, "usage: %s OUTPUT_FILE [PORT_VALUES_FILE]\n", argv[0]);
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

#if QUORVEL_WITH_LV2
    if (argc == 3)
    {
        TranzelAudioProcessor processor;
        std::vector<quorvel::host::PortValues> portValues;

        for (int index = 0; index < quorvel::host::numCases; ++index)
        {
            const auto values = quorvel::host::makeCase (index);
            quorvel::host::PortValues ports {};

            for (size_t parameter = 0; parameter < ports.size(); ++parameter)
                ports[parameter] = quorvel::lv2::Lv2ParameterPort (*processor.getParameters()[(int) parameter]).toUnits (values[parameter]);

            portValues.push_back (ports);
        }

        if (! quorvel::host::writePortValues (argv[2], portValues))
        {
            std::fprintf (stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }
#endif

    return 0;
}
