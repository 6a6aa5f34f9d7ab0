// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginEditor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
/** Prints the parameters of a saved state, as JUCE's LV2 client keeps it (the settings document in JUCE's
    base-64 text), as "id=value" words of normalised values. */
int printState (const char* text)
{
    juce::MemoryBlock state;

    if (! state.fromBase64Encoding (text))
    {
        std::fprintf (stderr, "not a saved state: %s\n", text);
        return 1;
    }

    TranzelAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());

    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            std::printf ("%s=%g ", withId->getParameterID().toRawUTF8(), std::round (parameter->getValue() * 1.0e4) / 1.0e4);

    std::printf ("\n");
    return 0;
}
} // namespace

// Renders the editor off screen, as JUCE paints it into a window, with given parameter values, size and
// scale, into a PNG: the picture that a host showing the editor in the same state must show. With --state,
// prints the parameter values of a state that a host saved instead.
//
// QuorvelEditorSnapshot OUTPUT.png WIDTH HEIGHT SCALE [PARAMETER_ID=NORMALISED_VALUE ...]
// QuorvelEditorSnapshot --state BASE64_STATE
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    if (argc == 3 && juce::String (argv[1]) == "--state")
        return printState (argv[2]);

    if (argc < 5)
    {
        std::fprintf (stderr, "usage: %s OUTPUT.png WIDTH HEIGHT SCALE [PARAMETER_ID=VALUE ...]\n", argv[0]);
        return 2;
    }

    TranzelAudioProcessor processor;

    for (int i = 5; i < argc; ++i)
    {
        const juce::String setting (argv[i]);
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);
        juce::AudioProcessorParameter* parameter = nullptr;

        for (auto* candidate : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (candidate))
                if (withId->getParameterID() == id)
                    parameter = candidate;

        if (parameter == nullptr || ! setting.contains ("="))
        {
            std::fprintf (stderr, "no parameter setting: %s\n", argv[i]);
            return 2;
        }

        parameter->setValue (setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    }

    const auto width = std::atoi (argv[2]);
    const auto height = std::atoi (argv[3]);
    const auto scale = (float) std::atof (argv[4]);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // A host may give the window another size than the editor asked for; the layout follows it.
    editor->setSize (width, height);

    if (auto* tranzelEditor = dynamic_cast<TranzelAudioProcessorEditor*> (editor.get()))
        tranzelEditor->updateAllParameters();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
    editor.reset();

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    return 0;
}
