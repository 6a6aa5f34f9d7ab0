// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the LV2 bundle's Turtle from a processor of the build's own: the build runs it after compiling
// the plug-in, so the ports that hosts read are the parameters that the binary serves.
//
// GenerateLv2Turtle BUNDLE_FOLDER BINARY_FILE_NAME [--ui]

#include "Lv2Ports.h"
#include "Lv2TurtleWriter.h"

#include <fstream>
#include <iostream>
#include <memory>

namespace
{
// Calls the given write method of `writer`, picked through a member pointer so one helper serves
// both files, into a file truncated first, and reports on stderr when the stream has failed.
bool writeFile (const std::string& path, void (quorvel::lv2::Lv2TurtleWriter::*write) (std::ostream&) const,
                const quorvel::lv2::Lv2TurtleWriter& writer)
{
    std::ofstream file (path, std::ios::trunc);
    (writer.*write) (file);
    // Closing flushes the stream, and a failed flush sets its fail state, so the check below also
    // catches errors in the last bytes written.
    file.close();

    if (! file)
        std::cerr << "GenerateLv2Turtle: cannot write " << path << '\n';

    return file.good();
}
} // namespace

int main (int argc, char* argv[])
{
    // Two or three arguments are accepted, and a third one must be exactly "--ui"; exit code 2
    // marks a usage error, 1 a failed run.
    if (argc < 3 || argc > 4 || (argc == 4 && std::string (argv[3]) != "--ui"))
    {
        std::cerr << "usage: GenerateLv2Turtle BUNDLE_FOLDER BINARY_FILE_NAME [--ui]\n";
        return 2;
    }

    // Declared before the processor, so the processor is destroyed first and is made and freed
    // while JUCE is initialised.
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string bundle = argv[1];
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    std::vector<quorvel::lv2::Lv2ParameterPort> parameters;

    // One port per parameter, in the processor's parameter order, which is the order that the port
    // indices follow.
    for (auto* parameter : processor->getParameters())
        parameters.emplace_back (*parameter);

    // A count that differs from the ports served ends the run with code 1 before any file is
    // written.
    if (parameters.size() != quorvel::lv2::numParameterPorts)
    {
        std::cerr << "GenerateLv2Turtle: the processor has " << parameters.size() << " parameters; the ports serve "
                  << quorvel::lv2::numParameterPorts << '\n';
        return 1;
    }

    std::vector<std::string> programNames;

    for (int program = 0; program < processor->getNumPrograms(); ++program)
        programNames.push_back (processor->getProgramName (program).toStdString());

    // `argc == 4` stands for the UI flag, because the check above lets a fourth argument through
    // only when it is "--ui".
    const quorvel::lv2::Lv2TurtleWriter writer ({ TRANZEL_LV2_URI, processor->getName().toStdString(), TRANZEL_DESCRIPTION,
                                                  TRANZEL_MAKER, TRANZEL_MAKER_HOMEPAGE, TRANZEL_VERSION, programNames },
                                                parameters, argv[2], argc == 4);

    // `&&` skips the description when the manifest could not be written, and either failure gives
    // exit code 1.
    const bool written = writeFile (bundle + "/manifest.ttl", &quorvel::lv2::Lv2TurtleWriter::writeManifest, writer)
                         && writeFile (bundle + "/" + quorvel::lv2::Lv2TurtleWriter::descriptionFileName,
                                       &quorvel::lv2::Lv2TurtleWriter::writeDescription, writer);
    return written ? 0 : 1;
}
