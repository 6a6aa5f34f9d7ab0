// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2ParameterPort.h"

#include <ostream>
#include <string>
#include <vector>

namespace quorvel::lv2
{

/** Writes the bundle's Turtle, the manifest and the plug-in's description, from the processor's
    parameters, so that the ports that hosts read are the ones that the binary serves. */
class Lv2TurtleWriter final
{
public:
    /** Who makes the plug-in and what it is, as the build names them. */
    struct Identity
    {
        std::string uri;
        std::string name;
        std::string description;
        std::string maker;
        std::string makerHomepage;
        int version;
        /** The processor's programs, each offered as a preset that sets nothing. */
        std::vector<std::string> programNames;
    };

    Lv2TurtleWriter (Identity identityToUse, std::vector<Lv2ParameterPort> parametersToUse, std::string binaryFileName, bool declareUi);

    /** The name of the plug-in's description in the bundle. */
    static constexpr const char* descriptionFileName = "tranzel.ttl";

    void writeManifest (std::ostream& out) const;
    void writeDescription (std::ostream& out) const;

private:
    void writePorts (std::ostream& out) const;
    void writeUi (std::ostream& out) const;
    std::string uiUri() const;
    std::string presetUri (size_t index) const;
    std::string groupUri (bool input) const;
    std::string projectUri() const;

    const Identity identity;
    const std::vector<Lv2ParameterPort> parameters;
    const std::string binary;
    const bool withUi;
};

} // namespace quorvel::lv2
