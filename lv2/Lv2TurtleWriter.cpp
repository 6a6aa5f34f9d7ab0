// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2TurtleWriter.h"

#include "Lv2Ports.h"
#include "framework/ClassicLocale.h"

#include <utility>

namespace quorvel::lv2
{

namespace
{
    /** A number as a Turtle literal that reads back as the same float: always with a decimal point or an
        exponent, and in the "C" locale's notation whatever locale the build runs in. */
    std::string number (float value)
    {
        // 32 characters hold any float printed with 9 significant digits, including sign, point
        // and exponent. 9 digits are enough for the text to read back as the same float.
        char text[32];
        juce::ClassicLocale::Snprintf (text, sizeof (text), "%.9g", (double) value);
        std::string literal (text);

        // %g drops the point from whole numbers, so 1 prints as "1", which Turtle would read as an
        // integer; appending ".0" gives "1.0". A result such as "1e+06" already holds an exponent
        // and is left as it is.
        if (literal.find_first_of (".e") == std::string::npos)
            literal += ".0";

        return literal;
    }

    /** A Turtle string literal. */
    std::string quoted (const std::string& text)
    {
        // Quote and backslash get a backslash in front: the text say "hi" becomes "say \"hi\""
        // between the outer quotes.
        std::string literal = "\"";

        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                literal += '\\';

            // A newline becomes the two characters \n, because a short Turtle string may not span
            // lines. Other characters are copied byte for byte.
            if (c == '\n')
                literal += "\\n";
            else
                literal += c;
        }

        return literal + "\"";
    }

    /** An IRI relative to the bundle for a file name, with the characters that an IRI cannot hold escaped. */
    std::string relativeIri (const std::string& fileName)
    {
        std::string iri = "<";

        for (const char c : fileName)
        {
            // Each listed character becomes % and two hex digits of its byte, so "My Plugin.so"
            // gives <My%20Plugin.so>. A '%' is escaped as well, so a literal percent in the name
            // is not taken for the start of an escape.
            if (c == ' ' || c == '<' || c == '>' || c == '"' || c == '%' || c == '\\')
            {
                // Four bytes hold "%XX" and its terminating zero.
                char escaped[4];
                juce::ClassicLocale::Snprintf (escaped, sizeof (escaped), "%%%02X", (unsigned int) (unsigned char) c);
                iri += escaped;
            }
            else
            {
                iri += c;
            }
        }

        return iri + ">";
    }

    /** The LV2 unit of a unit's text, or none for a text that has no standard unit. */
    const char* standardUnit (const juce::String& unit)
    {
        // Only these four exact texts map to a standard unit. Any other non-empty text becomes a
        // custom unit in writePorts, and an empty one gets no unit at all.
        if (unit == "dB")
            return "units:db";

        if (unit == "Hz")
            return "units:hz";

        if (unit == "%")
            return "units:pc";

        if (unit == "ms")
            return "units:ms";

        return nullptr;
    }

    // These prefixes cover what writeDescription, writePorts and writeUi emit. The manifest
    // declares its own smaller set inline.
    constexpr const char* prefixes = "@prefix atom:   <http://lv2plug.in/ns/ext/atom#> .\n"
                                     "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
                                     "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
                                     "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
                                     "@prefix opts:   <http://lv2plug.in/ns/ext/options#> .\n"
                                     "@prefix patch:  <http://lv2plug.in/ns/ext/patch#> .\n"
                                     "@prefix pg:     <http://lv2plug.in/ns/ext/port-groups#> .\n"
                                     "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                                     "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                     "@prefix state:  <http://lv2plug.in/ns/ext/state#> .\n"
                                     "@prefix time:   <http://lv2plug.in/ns/ext/time#> .\n"
                                     "@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n"
                                     "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
                                     "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n\n";
} // namespace

// The identity, ports and binary name are taken by value and moved in. declareUi decides whether
// the UI is written into both the manifest and the description.
Lv2TurtleWriter::Lv2TurtleWriter (Identity identityToUse, std::vector<Lv2ParameterPort> parametersToUse, std::string binaryFileName, bool declareUi)
    : identity (std::move (identityToUse))
    , parameters (std::move (parametersToUse))
    , binary (std::move (binaryFileName))
    , withUi (declareUi)
{
}

// Every derived URI is the plug-in URI with a fragment, so for a plug-in U the UI is U#ui, the
// project U#project and the groups U#input and U#output.
std::string Lv2TurtleWriter::uiUri() const
{
    return identity.uri + "#ui";
}

std::string Lv2TurtleWriter::projectUri() const
{
    return identity.uri + "#project";
}

std::string Lv2TurtleWriter::groupUri (bool input) const
{
    return identity.uri + (input ? "#input" : "#output");
}

// Presets are numbered by program index from 0, so the third program is U#program2.
std::string Lv2TurtleWriter::presetUri (size_t index) const
{
    return identity.uri + "#program" + std::to_string (index);
}

void Lv2TurtleWriter::writeManifest (std::ostream& out) const
{
    // The manifest names only what a host needs to find the plug-in, its UI and its presets.
    // rdfs:seeAlso points to the description file, which holds the ports and the rest.
    out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n\n"
        << "<" << identity.uri << ">\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary " << relativeIri (binary) << " ;\n"
        << "    rdfs:seeAlso " << relativeIri (descriptionFileName) << " .\n";

    // The UI is declared in the same binary as the plug-in.
    if (withUi)
        out << "\n<" << uiUri() << ">\n"
            << "    a ui:X11UI ;\n"
            << "    ui:binary " << relativeIri (binary) << " ;\n"
            << "    rdfs:seeAlso " << relativeIri (descriptionFileName) << " .\n";

    // A program changes no setting, so its preset holds no port value and no state.
    for (size_t index = 0; index < identity.programNames.size(); ++index)
        out << "\n<" << presetUri (index) << ">\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo <" << identity.uri << "> ;\n"
            << "    rdfs:label " << quoted (identity.programNames[index].empty() ? "Untitled" : identity.programNames[index]) << " .\n";
}

void Lv2TurtleWriter::writeDescription (std::ostream& out) const
{
    // The plug-in's statement opens here and stays open through the lines ending in " ;" until
    // writePorts closes it with " .". urid:map is the only required feature, while options and
    // hard real-time capability are optional.
    out << prefixes << "<" << identity.uri << ">\n"
        << "    a lv2:Plugin , lv2:UtilityPlugin ;\n"
        << "    doap:name " << quoted (identity.name) << " ;\n"
        << "    rdfs:comment " << quoted (identity.description) << " ;\n"
        // The maker and the release belong to the project: typed as one, the plug-in would pass for a
        // plug-in class of that name in hosts that list classes.
        << "    lv2:project <" << projectUri() << "> ;\n"
        // LV2 versions are minor.micro; the release number is a single one.
        << "    lv2:minorVersion 0 ;\n"
        << "    lv2:microVersion " << identity.version << " ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , opts:options ;\n"
        << "    lv2:extensionData state:interface ;\n";

    // This must come before writePorts, because only lines written before it belong to the
    // plug-in's subject.
    if (withUi)
        out << "    ui:ui <" << uiUri() << "> ;\n";

    out << "    pg:mainInput <" << groupUri (true) << "> ;\n"
        << "    pg:mainOutput <" << groupUri (false) << "> ;\n";

    // Everything written after this line starts a new subject.
    writePorts (out);

    // The maintainer and the release live on the project subject that lv2:project links to. The
    // release revision repeats the same version number given to lv2:microVersion.
    out << "\n<" << projectUri() << ">\n"
        << "    a doap:Project ;\n"
        << "    doap:name " << quoted (identity.name) << " ;\n"
        << "    doap:maintainer [\n"
        << "        a foaf:Person ;\n"
        << "        foaf:name " << quoted (identity.maker) << " ;\n"
        << "        foaf:homepage <" << identity.makerHomepage << ">\n"
        << "    ] ;\n"
        << "    doap:release [\n"
        << "        a doap:Version ;\n"
        << "        doap:revision \"" << identity.version << "\"\n"
        << "    ] .\n";

    // Both groups are stereo groups, and the audio ports point to them through pg:group by the
    // same URIs that groupUri gives.
    for (const bool input : { true, false })
        out << "\n<" << groupUri (input) << ">\n"
            << "    a pg:" << (input ? "InputGroup" : "OutputGroup") << " , pg:StereoGroup ;\n"
            << "    lv2:symbol \"" << (input ? "input" : "output") << "\" ;\n"
            << "    lv2:name \"" << (input ? "Input" : "Output") << "\" .\n";

    // The UI's subject comes last, and writeUi closes it with " .".
    if (withUi)
        writeUi (out);
}

void Lv2TurtleWriter::writePorts (std::ostream& out) const
{
    // The table is indexed by port index, which works because the four audio ports are 0 to 3 in
    // Lv2Port's order.
    const char* const audioPorts[][2] = { { "in_left", "Left In" }, { "in_right", "Right In" }, { "out_left", "Left Out" }, { "out_right", "Right Out" } };
    out << "    lv2:port";

    for (std::uint32_t index = audioInLeft; index <= audioOutRight; ++index)
    {
        // Indices 0 and 1 are inputs and 2 and 3 are outputs; 0 and 2 are the left channels.
        const bool input = index <= audioInRight;
        const bool left = index == audioInLeft || index == audioOutLeft;
        // Port 0 opens the lv2:port list with " [", and each later port joins it with " , [".
        out << (index == 0 ? " [\n" : " , [\n")
            << "        a " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " , lv2:AudioPort ;\n"
            << "        lv2:index " << index << " ;\n"
            << "        lv2:symbol \"" << audioPorts[index][0] << "\" ;\n"
            << "        lv2:name \"" << audioPorts[index][1] << "\" ;\n"
            << "        pg:group <" << groupUri (input) << "> ;\n"
            << "        lv2:designation " << (left ? "pg:left" : "pg:right") << "\n"
            << "    ]";
    }

    // Parameter i is written at index parameterPort(i), which is 4 + i. The vector is expected to
    // hold numParameterPorts entries in the processor's order, so that indices 4 to 9 line up with
    // Lv2Port and with the instance's connect.
    for (std::uint32_t index = 0; index < (std::uint32_t) parameters.size(); ++index)
    {
        const auto& parameter = parameters[index];
        // Default, minimum and maximum go through number(), so the host reads back the same floats
        // that the port's conversions use.
        out << " , [\n"
            << "        a lv2:InputPort , lv2:ControlPort ;\n"
            << "        lv2:index " << parameterPort (index) << " ;\n"
            << "        lv2:symbol " << quoted (parameter.getSymbol().toStdString()) << " ;\n"
            << "        lv2:name " << quoted (parameter.getName().toStdString()) << " ;\n"
            << "        lv2:default " << number (parameter.getDefault()) << " ;\n"
            << "        lv2:minimum " << number (parameter.getMinimum()) << " ;\n"
            << "        lv2:maximum " << number (parameter.getMaximum());

        // A switch is marked toggled and never logarithmic, and its range reads 0.0 to 1.0.
        if (parameter.isToggle())
            out << " ;\n        lv2:portProperty lv2:toggled";
        else if (parameter.isLogarithmic())
            out << " ;\n        lv2:portProperty pprops:logarithmic";

        // A known unit text gives a standard units name. Any other non-empty text gives a
        // blank-node unit with the text as label, symbol and format, so "st" renders as "%f st".
        if (const auto* unit = standardUnit (parameter.getUnit()))
            out << " ;\n        units:unit " << unit;
        else if (parameter.getUnit().isNotEmpty())
            out << " ;\n        units:unit [\n"
                << "            a units:Unit ;\n"
                << "            rdfs:label " << quoted (parameter.getUnit().toStdString()) << " ;\n"
                << "            units:symbol " << quoted (parameter.getUnit().toStdString()) << " ;\n"
                << "            units:render " << quoted ("%f " + parameter.getUnit().toStdString()) << "\n"
                << "        ]";

        // Closes the parameter's port node. The list stays open for the fixed ports that follow.
        out << "\n    ]";
    }

    // The fixed ports take indices 10 to 13 from Lv2Port, and the last one closes the plug-in's
    // statement with " .". Both atom ports are connectionOptional, matching Lv2Instance, which
    // runs with a null control or notify.
    out << " , [\n"
        << "        a lv2:OutputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << latencyPort << " ;\n"
        << "        lv2:symbol \"latency\" ;\n"
        << "        lv2:name \"Latency\" ;\n"
        << "        lv2:minimum 0 ;\n"
        << "        lv2:maximum 8192 ;\n"
        << "        lv2:designation lv2:latency ;\n"
        << "        lv2:portProperty lv2:reportsLatency , lv2:integer , pprops:notOnGUI ;\n"
        << "        units:unit units:frame\n"
        << "    ] , [\n"
        << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << enabledPort << " ;\n"
        << "        lv2:symbol \"enabled\" ;\n"
        << "        lv2:name \"Enabled\" ;\n"
        << "        lv2:default 1 ;\n"
        << "        lv2:minimum 0 ;\n"
        << "        lv2:maximum 1 ;\n"
        << "        lv2:designation lv2:enabled ;\n"
        << "        lv2:portProperty lv2:toggled\n"
        << "    ] , [\n"
        << "        a lv2:InputPort , atom:AtomPort ;\n"
        << "        lv2:index " << controlPort << " ;\n"
        << "        lv2:symbol \"control\" ;\n"
        << "        lv2:name \"Control\" ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports time:Position , patch:Message ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:portProperty lv2:connectionOptional\n"
        << "    ] , [\n"
        << "        a lv2:OutputPort , atom:AtomPort ;\n"
        << "        lv2:index " << notifyPort << " ;\n"
        << "        lv2:symbol \"notify\" ;\n"
        << "        lv2:name \"Notify\" ;\n"
        << "        atom:bufferType atom:Sequence ;\n"
        << "        atom:supports patch:Message ;\n"
        << "        lv2:designation lv2:control ;\n"
        << "        lv2:portProperty lv2:connectionOptional\n"
        << "    ] .\n";
}

void Lv2TurtleWriter::writeUi (std::ostream& out) const
{
    // The UI statement stays open through the port notifications below, and the notify entry
    // closes it.
    out << "\n<" << uiUri() << ">\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature urid:map ;\n"
        << "    lv2:optionalFeature ui:parent , ui:resize , ui:idleInterface , ui:touch , opts:options ;\n"
        << "    lv2:extensionData ui:idleInterface , ui:resize , opts:interface ;\n"
        << "    opts:supportedOption ui:scaleFactor";

    // Each parameter notifies the UI as a float. The first opens the ui:portNotification list, and
    // the rest join it with " , [".
    for (std::uint32_t index = 0; index < (std::uint32_t) parameters.size(); ++index)
        out << (index == 0 ? " ;\n    ui:portNotification [\n" : " , [\n")
            << "        ui:plugin <" << identity.uri << "> ;\n"
            << "        lv2:symbol " << quoted (parameters[index].getSymbol().toStdString()) << " ;\n"
            << "        ui:protocol ui:floatProtocol\n"
            << "    ]";

    // The instance reports the editor's size there.
    out << " , [\n"
        << "        ui:plugin <" << identity.uri << "> ;\n"
        << "        lv2:symbol \"notify\" ;\n"
        << "        ui:protocol atom:eventTransfer\n"
        << "    ] .\n";
}

} // namespace quorvel::lv2
