// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/PluginProcessor.h"
#include "tests/MinimalProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#if JUCE_LINUX || JUCE_MAC
    #include <sys/mman.h>
    #include <unistd.h>
#endif

namespace
{
using Attributes = std::vector<std::pair<std::string, std::string>>;
using Circumstances = juce::AudioProcessorQuorvel::SaveCircumstances;

constexpr std::time_t exampleTime = 1709647629; // 2024-03-05 14:07:09 UTC
// Fixed time, host path and user name make a save's text exact.
const Circumstances exampleCircumstances { exampleTime, "/Applications/HostApp.app/Contents/MacOS/HostApp", "Studio Owner" };

/** The binary form around a given text, with a given length field. */
std::string wrap (const std::string& xml, uint32_t lengthField)
{
    std::string blob ("VC2!");
    for (int shift = 0; shift < 32; shift += 8)
        blob += (char) ((lengthField >> shift) & 0xff);
    return blob + xml + '\0';
}

// Uses a length field that matches the text, as a save writes.
std::string wrap (const std::string& xml)
{
    return wrap (xml, (uint32_t) xml.size());
}

void restore (juce::AudioProcessor& processor, const std::string& blob)
{
    processor.setStateInformation (blob.data(), (int) blob.size());
}

void restoreXml (juce::AudioProcessor& processor, const std::string& xml)
{
    restore (processor, wrap (xml));
}

std::string xmlText (const juce::MemoryBlock& block)
{
    // Strips the 8-byte header and the closing zero. Blocks of 9 bytes or fewer give an empty
    // string.
    return block.getSize() > 9 ? std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9) : std::string();
}

// Saves with the fixed circumstances unless the test passes its own.
juce::MemoryBlock save (juce::AudioProcessorQuorvel& processor, const Circumstances& circumstances = exampleCircumstances)
{
    juce::MemoryBlock block;
    processor.SaveSettingsDocument (block, circumstances);
    return block;
}

Attributes attributesOf (const juce::MemoryBlock& block)
{
    Attributes attributes;
    // An unparsable text gives no attributes, so every lookup then reports "(missing)".
    if (auto element = juce::parseXML (juce::String::fromUTF8 (xmlText (block).c_str())))
        for (int i = 0; i < element->getNumAttributes(); ++i)
            attributes.emplace_back (element->getAttributeName (i).toStdString(), element->getAttributeValue (i).toStdString());
    return attributes;
}

std::vector<std::string> namesOf (const Attributes& attributes)
{
    std::vector<std::string> names;
    for (const auto& attribute : attributes)
        names.push_back (attribute.first);
    return names;
}

// Returns the first match. "(missing)" tells an absent attribute from an empty one.
std::string attribute (const Attributes& attributes, const std::string& name)
{
    for (const auto& [key, value] : attributes)
        if (key == name)
            return value;
    return "(missing)";
}

// Formats as date_modified is written: fixed width, largest field first, so comparing strings
// compares times.
std::string utcText (std::time_t time)
{
    std::tm utc {};
#if JUCE_WINDOWS
    gmtime_s (&utc, &time);
#else
    gmtime_r (&time, &utc);
#endif
    char text[32];
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The derived parameter classes hide these two behind private overrides.
float normalised (const juce::AudioProcessorParameter& parameter)
{
    // Called through the base class, whose getValue and setValue are public.
    return parameter.getValue();
}

void setNormalised (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
}

// Normalised values in index order.
std::vector<float> valuesOf (const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

const std::vector<std::string> tranzelParameterIds { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass" };

/** A parameter that has no ID, which the document must skip. */
class PlainParameter final : public juce::AudioProcessorParameter
{
public:
    // Only the members the abstract base requires. Its value starts at its default, 0.25.
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = newValue; }
    float getDefaultValue() const override { return 0.25f; }
    juce::String getName (int) const override { return "Plain"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }

    float value = 0.25f;
};

/** A processor with two parameters that have IDs around one that has none, counting its recalculations. */
class ProbeProcessor final : public MinimalProcessor
{
public:
    ProbeProcessor()
    {
        // The parameter without an ID sits between the two that have one, so skipping it must not
        // shift the others.
        addParameter (first = new juce::AudioParameterBool (juce::ParameterID { "a", 1 }, "A", false));
        addParameter (plain = new PlainParameter());
        addParameter (second = new juce::AudioParameterFloat (juce::ParameterID { "b", 1 }, "B", 0.0f, 1.0f, 0.5f));
    }

    void PreCalculate() override { ++preCalculateCalls; }
    StereoSample ProcessPerSample (StereoSample in) override { return in; }

    /** Processes a few frames and returns how many PreCalculate calls they made. */
    int recalculationsInNextFrames()
    {
        // Four silent frames are enough for any pending request to run. The result is 1 with a
        // request pending and 0 without.
        juce::AudioBuffer<float> buffer (2, 4);
        buffer.clear();
        juce::MidiBuffer midi;
        const int before = preCalculateCalls;
        processBlock (buffer, midi);
        return preCalculateCalls - before;
    }

    juce::AudioParameterBool* first = nullptr;
    PlainParameter* plain = nullptr;
    juce::AudioParameterFloat* second = nullptr;
    int preCalculateCalls = 0;
};
} // namespace

TEST (SettingsDocument, FreshProcessorWritesEveryAttributeInOrder)
{
    TranzelAudioProcessor processor;
    juce::MemoryBlock block;

    const std::time_t before = std::time (nullptr);
    processor.getStateInformation (block);
    const std::time_t after = std::time (nullptr);

    // A valid blob has at least the header, one character and the closing zero.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    // Checks the four magic bytes as wrap writes them.
    EXPECT_EQ (0, std::memcmp (bytes, "\x56\x43\x32\x21", 4));
    // The length field is little-endian. It counts only the text: size minus 8 header bytes and
    // the closing zero.
    const uint32_t lengthField = (uint32_t) bytes[4] | (uint32_t) bytes[5] << 8 | (uint32_t) bytes[6] << 16 | (uint32_t) bytes[7] << 24;
    EXPECT_EQ (lengthField, block.getSize() - 9);
    EXPECT_EQ (0, bytes[block.getSize() - 1]);

    const std::string text = xmlText (block);
    // The document must be a single line with no zero byte inside.
    EXPECT_EQ (std::string::npos, text.find_first_of (std::string ("\n\r\0", 3)));
    // Parameters come first in index order, then the save's own attributes in name order. A fresh
    // processor writes samplerate 0.
    const std::regex form (R"(<\?xml version="1\.0" encoding="UTF-8"\?> <settings toms="0\.0000" fromms="0\.0000" todelta="0\.0000")"
                           R"( fromdelt="0\.0000" clamplev="0\.5000" highpass="0\.5000")"
                           R"( date_modified="\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ" daw="[^"]*" plugin="Quorvel Tranzel")"
                           R"( pluginversion=")" JucePlugin_VersionString R"(" samplerate="0" username="[^"]*"/>)");
    EXPECT_TRUE (std::regex_match (text, form)) << text;

    const auto attributes = attributesOf (block);
    const auto date = attribute (attributes, "date_modified");
    // The saved time must fall between the clock readings taken around the save.
    EXPECT_LE (utcText (before), date);
    EXPECT_GE (utcText (after), date);

    const auto hostPath = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
    // The daw attribute comes from the host application's path through GetDawName.
    EXPECT_EQ (juce::AudioProcessorQuorvel::GetDawName (hostPath).toStdString(), attribute (attributes, "daw"));
    EXPECT_EQ (juce::SystemStats::getFullUserName().toStdString(), attribute (attributes, "username"));
}

TEST (SettingsDocument, WorkedExampleGivesTheExactText)
{
    TranzelAudioProcessor processor;
    // A rate of 48000 is written as the whole number 48000.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    processor.toMidSide->setValueNotifyingHost (1.0f);

    const auto block = save (processor);

    const std::string expected = R"(<?xml version="1.0" encoding="UTF-8"?> <settings toms="1.0000" fromms="0.0000" todelta="0.0000")"
                                 R"( fromdelt="0.0000" clamplev="0.5000" highpass="0.5000" date_modified="2024-03-05T14:07:09Z")"
                                 R"( daw="Contents/MacOS/HostApp" plugin="Quorvel Tranzel" pluginversion=")" JucePlugin_VersionString R"(" samplerate="48000")"
                                 R"( username="Studio Owner"/>)";
    // 305 characters, which with the 8-byte header and closing zero make the 314 bytes checked
    // below.
    EXPECT_EQ (305u, expected.size());
    EXPECT_EQ (expected, xmlText (block));
    ASSERT_EQ (314u, block.getSize());
    // Header bytes are fixed: the magic, then the length field for 305.
    EXPECT_EQ (0, std::memcmp (block.getData(), "\x56\x43\x32\x21\x31\x01\x00\x00", 8));

    // Saving twice writes the same document: parameters never linger among the carried attributes.
    EXPECT_EQ (block, save (processor));
}

TEST (SettingsDocument, DawNameKeepsTheLaterHalfOfThePath)
{
    // Backslashes in a Windows path come back as slashes. Each row pins one edge of how segments
    // are counted.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "/Applications/HostApp.app/Contents/MacOS/HostApp", "Contents/MacOS/HostApp" },
        { "C:\\Program Files\\Vendor\\HostApp\\HostApp.exe", "Vendor/HostApp/HostApp.exe" },
        { "/usr/bin/hostapp", "bin/hostapp" },
        { "/hostapp", "hostapp" },
        { "hostapp", "" },
        { "", "" },
        { "/usr/bin/", "usr/bin" }, // a trailing slash adds no segment
        { "/a//b", "/b" },          // two slashes in a row give an empty segment
        { "/", "" },
    };

    for (const auto& [path, daw] : cases)
        EXPECT_EQ (juce::String (daw), juce::AudioProcessorQuorvel::GetDawName (path)) << path;
}

TEST (SettingsDocument, RoundTripRestoresEveryParameter)
{
    TranzelAudioProcessor source;
    const std::vector<float> values { 1.0f, 0.0f, 1.0f, 0.6f, 0.123456f, 0.987654f };
    // Sets values through the base, so the switches get exact floats such as 0.6.
    for (size_t i = 0; i < values.size(); ++i)
        source.getParameters()[(int) i]->setValue (values[i]);

    juce::MemoryBlock block;
    source.getStateInformation (block);

    TranzelAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());

    const auto restored = valuesOf (target);
    // Values are written with four decimals, so each comes back within half a unit of the last
    // place.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], restored[i], 0.00005) << tranzelParameterIds[i];

    EXPECT_EQ (1.0f, restored[0]);
    EXPECT_EQ (0.0f, restored[1]);
    EXPECT_EQ (1.0f, restored[2]);
    // A switch keeps the stored value, not a rounded on/off, and is on from 0.5.
    EXPECT_TRUE (target.fromSampleDelta->get());
    // The saved text is the stored 0.6000, not 1.0000.
    EXPECT_EQ ("0.6000", attribute (attributesOf (save (target)), "fromdelt"));
}

TEST (SettingsDocument, CarriesUnknownAttributesInCodePointOrder)
{
    TranzelAudioProcessor processor;
    // Covers an escaped value, a name that differs only in case, an empty value, names the save
    // writes itself, and a duplicate name.
    restoreXml (processor, "<settings zeta=\"&lt;&amp;&quot;\xc3\xa9\" toms=\"1.0000\" TOMS=\"0.0\" Beta=\"B\" empty=\"\""
                           " plugin=\"Other\" pluginversion1=\"x\" username=\"Someone Else\" samplerate=\"44100\" _under=\"u\""
                           " Beta=\"later\" fromms=\"\"/>");

    // Names match case-sensitively, and an empty fromms reads as 0.
    EXPECT_EQ (1.0f, normalised (*processor.toMidSide)); // "TOMS" is not "toms"
    EXPECT_EQ (0.0f, normalised (*processor.fromMidSide));

    const auto block = save (processor);
    const auto attributes = attributesOf (block);
    // Unknown attributes follow the parameters, merged with the save's own in code-point order, so
    // "Beta", "TOMS" and "_under" sort before lowercase names. "empty" with its empty value is not
    // carried.
    const std::vector<std::string> expectedNames { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass", "Beta", "TOMS",
                                                   "_under", "date_modified", "daw", "plugin", "pluginversion", "pluginversion1",
                                                   "samplerate", "username", "zeta" };
    EXPECT_EQ (expectedNames, namesOf (attributes));

    // For a duplicate name the later value wins.
    EXPECT_EQ ("later", attribute (attributes, "Beta"));
    EXPECT_EQ ("0.0", attribute (attributes, "TOMS"));
    EXPECT_EQ ("x", attribute (attributes, "pluginversion1"));
    // plugin, username and samplerate are replaced by the save's own values. "pluginversion1" is
    // carried, since only exact names are replaced.
    EXPECT_EQ ("Quorvel Tranzel", attribute (attributes, "plugin"));
    EXPECT_EQ ("Studio Owner", attribute (attributes, "username"));
    EXPECT_EQ ("0", attribute (attributes, "samplerate"));
    // Escapes are restored on writing, and non-ASCII characters are written as decimal references.
    EXPECT_NE (std::string::npos, xmlText (block).find ("zeta=\"&lt;&amp;&quot;&#233;\""));

    // An accepted document replaces everything carried before.
    restoreXml (processor, "<settings other=\"1\"/>");
    const std::vector<std::string> replacedNames { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass", "date_modified",
                                                   "daw", "other", "plugin", "pluginversion", "samplerate", "username" };
    EXPECT_EQ (replacedNames, namesOf (attributesOf (save (processor))));
}

TEST (SettingsDocument, CarriesOnlyValuesThatASaveWritesBackUnchanged)
{
    // Each value as a document holds it, and how the next save writes it; null: not carried at all.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "&#0;", nullptr },
        { "a&#x0;b", "ab" },
        { "&#xD800;", nullptr },
        { "a&#57343;b", nullptr },
        { "&#xD83D;&#xDE00;", nullptr },
        { "&#x110000;", nullptr },
        { "&#xFFFFFFFF;", nullptr },
        { "&#99999999999;", nullptr },
        { "&#xD8000000000000000001", nullptr },
        { "&#1;&#x1F;&#127;", "&#1;&#31;&#127;" },
        { "&#9;&#10;&#13;", "&#9;&#10;&#13;" },
        { "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "&#233;&#8364;&#128512;" },
        { "&#xE9;&#xFFFD;&#xFFFF;&#x10FFFF;", "&#233;&#65533;&#65535;&#1114111;" },
    };

    for (const auto& [held, written] : cases)
    {
        TranzelAudioProcessor processor;
        // Neighbours a and z show that dropping x loses no other attribute, and toms that the
        // document was still read.
        restoreXml (processor, std::string ("<settings toms=\"1\" a=\"kept\" x=\"") + held + "\" z=\"kept\"/>");
        const auto first = save (processor);

        const auto text = xmlText (first);
        const auto at = text.find (" x=\"");
        if (written == nullptr)
            EXPECT_EQ (std::string::npos, at) << held;
        else
            EXPECT_EQ (std::string (" x=\"") + written + '"', at == std::string::npos ? "" : text.substr (at, std::strlen (written) + 5)) << held;

        const auto attributes = attributesOf (first);
        EXPECT_EQ ("kept", attribute (attributes, "a")) << held;
        EXPECT_EQ ("kept", attribute (attributes, "z")) << held;
        EXPECT_EQ (1.0f, normalised (*processor.toMidSide)) << held;

        // The save, restored into a fresh instance, saves the same document again.
        TranzelAudioProcessor copy;
        // A second round must give the same text, so nothing carried changes from save to save.
        restore (copy, std::string (static_cast<const char*> (first.getData()), first.getSize()));
        EXPECT_EQ (text, xmlText (save (copy))) << held;
    }

    // A surrogate's bytes in the text itself are no UTF-8: the document is not read at all.
    TranzelAudioProcessor processor;
    restoreXml (processor, "<settings toms=\"1\" x=\"a\xed\xa0\x80\"/>");
    // toms stays at its default 0, showing that nothing was read.
    EXPECT_EQ (0.0f, normalised (*processor.toMidSide));
}

// The root name matches "settings" in any letter case. A prefixed or different name is refused.
TEST (SettingsDocument, TagNameIsSettingsInAnyCase)
{
    const std::vector<std::pair<const char*, bool>> cases {
        { "settings", true },
        { "Settings", true },
        { "SETTINGS", true },
        { "sEtTiNgS", true },
        { "setting", false },
        { "settingsx", false },
        { "state", false },
        { "x:settings", false },
    };

    for (const auto& [tag, accepted] : cases)
    {
        TranzelAudioProcessor processor;
        // The first document carries an attribute, so a refused second document shows by keeping
        // it.
        restoreXml (processor, "<settings carried=\"yes\"/>");
        restoreXml (processor, std::string ("<") + tag + " toms=\"1\" other=\"2\"/>");

        const auto attributes = attributesOf (save (processor));
        EXPECT_EQ (accepted ? 1.0f : 0.0f, normalised (*processor.toMidSide)) << tag;
        EXPECT_EQ (accepted ? "(missing)" : "yes", attribute (attributes, "carried")) << tag;
        EXPECT_EQ (accepted ? "2" : "(missing)", attribute (attributes, "other")) << tag;
    }
}

TEST (SettingsDocument, ParameterValuesAreReadAsNumbersAndClamped)
{
    // Values are read as leading numbers: spaces before are skipped, text after and exponents are
    // accepted, results are clamped to [0, 1], and unreadable text or NaN gives 0.
    const std::vector<std::pair<const char*, float>> cases {
        { "1.7", 1.0f },
        { "-0.2", 0.0f },
        { "junk", 0.0f },
        { "", 0.0f },
        { "0.25", 0.25f },
        { "  0.25", 0.25f },
        { "0.25abc", 0.25f },
        { "2.5e-1", 0.25f },
        { "1e300", 1.0f },
        { "nan", 0.0f },
    };

    for (const auto& [text, expected] : cases)
    {
        TranzelAudioProcessor processor;
        // A start of 0.75 makes a read of 0 show as a change.
        setNormalised (*processor.softClampLevel, 0.75f);
        restoreXml (processor, std::string ("<settings clamplev=\"") + text + "\"/>");
        EXPECT_NEAR (expected, normalised (*processor.softClampLevel), 1e-6) << '"' << text << '"';
    }

    TranzelAudioProcessor processor;
    setNormalised (*processor.dcRemover, 0.75f);
    restoreXml (processor, "<settings toms=\"1\"/>");
    // A parameter absent from the document keeps its value.
    EXPECT_NEAR (0.75f, normalised (*processor.dcRemover), 1e-6); // no attribute: unchanged
}

TEST (SettingsDocument, ReadsOnlyTheTextThatTheLengthAndTheDataAllow)
{
    const std::string xml = "<settings toms=\"1\" fromms=\"1\"/>";
    // A zero byte inside ends the text, so fromms after it is never seen. sizeof - 1 leaves out
    // only the array's own terminator.
    const char cutAtZero[] = "<settings toms=\"1\" \0 fromms=\"1\"/>";
    const std::vector<std::pair<std::string, const char*>> cases {
        { wrap (xml, (uint32_t) xml.size() + 1000), "length beyond the data" },
        { wrap (xml, 0x7fffffff), "largest length" },
        { wrap (xml).substr (0, 8 + xml.size()), "no zero byte at the end" },
        { wrap (std::string (cutAtZero, sizeof (cutAtZero) - 1)), "zero byte inside" },
        { wrap ("  <settings toms=\"1\" fromms=\"1\"><child a=\"b\">text</child></settings> trailing"), "content ignored" },
    };

    for (const auto& [blob, name] : cases)
    {
        TranzelAudioProcessor processor;
        restore (processor, blob);
        EXPECT_EQ (1.0f, normalised (*processor.toMidSide)) << name;
        EXPECT_EQ (name == std::string ("zero byte inside") ? 0.0f : 1.0f, normalised (*processor.fromMidSide)) << name;
    }
}

TEST (SettingsDocument, DeeplyNestedContentIsIgnored)
{
    std::string xml = "<settings toms=\"1\">";
    // 200000 open elements inside the root. Only the root's attributes are read.
    for (int i = 0; i < 200000; ++i)
        xml += "<a>";

    TranzelAudioProcessor processor;
    restoreXml (processor, xml);
    EXPECT_EQ (1.0f, normalised (*processor.toMidSide));
}

TEST (SettingsDocument, HugeDocumentsRestoreAndSaveInBoundedTime)
{
    // A crafted document with many attributes: the parameters are read, and the number carried to
    // the next save is bounded, so that saving does not take minutes.
    std::string xml = "<settings";
    for (int i = 0; i < 20000; ++i)
        xml += " x" + std::to_string (100000 + i) + "=\"v\"";
    xml += " toms=\"1\" x100000=\"last\"/>";

    TranzelAudioProcessor processor;
    restoreXml (processor, xml);
    EXPECT_EQ (1.0f, normalised (*processor.toMidSide));

    const auto attributes = attributesOf (save (processor));
    // Six parameters, 1000 carried attributes and the six the save writes itself. The later
    // x100000 value is kept, and the names from x101000 on are not carried.
    EXPECT_EQ (6u + 1000u + 6u, attributes.size());
    EXPECT_EQ ("last", attribute (attributes, "x100000"));
    EXPECT_EQ ("v", attribute (attributes, "x100999"));
    EXPECT_EQ ("(missing)", attribute (attributes, "x101000"));
}

TEST (SettingsDocument, RejectedBlobsChangeNothingButRequestOneRecalculation)
{
    const std::string valid = wrap ("<settings a=\"0\" b=\"0.1\"/>");
    // Copies the valid blob with one byte replaced.
    const auto withByte = [&valid] (size_t index, char byte)
    { auto blob = valid; blob[index] = byte; return blob; };
    // A blob with a document type declaration must be refused, whatever its entity defines.
    const std::string selfReferencing = "<!DOCTYPE settings [<!ENTITY a \"&xa;\">]><settings a=\"0\" b=\"&a;\"/>";

    struct Case
    {
        const char* name;
        std::string blob;
        int size;
        bool nullData;
    };

    // A size of -2 means the blob's own size. Each row fails at a different stage: null or short
    // data, a negative size, a bad header, empty or unparsable text, or the wrong root.
    const std::vector<Case> cases {
        { "null with size 0", {}, 0, true },
        { "empty", valid, 0, false },
        { "header only", valid, 8, false },
        { "negative size", valid, -1, false },
        { "most negative size", valid, std::numeric_limits<int>::min(), false },
        { "bad magic", withByte (3, '"'), -2, false },
        { "length 0", withByte (4, 0), -2, false },
        { "length negative", wrap ("<settings a=\"0\"/>", 0xffffffffu), -2, false },
        { "length top bit", wrap ("<settings a=\"0\"/>", 0x80000000u), -2, false },
        { "text starts with zero", wrap (std::string ("\0<settings a=\"0\"/>", 18)), -2, false },
        { "white space only", wrap ("   "), -2, false },
        { "not xml", wrap ("a=0 b=0.1"), -2, false },
        { "attribute without value", wrap ("<settings a b=\"0.1\"/>"), -2, false },
        { "no tag name", wrap ("< >"), -2, false },
        { "other element", wrap ("<state a=\"0\" b=\"0.1\"/>"), -2, false },
        { "document type declaration", wrap (selfReferencing), -2, false },
    };

    for (const auto& c : cases)
    {
        ProbeProcessor processor;
        // Sets values and a carried attribute, then runs the recalculation the restore requested,
        // so each rejected blob's own request can be counted.
        restoreXml (processor, "<settings a=\"1\" b=\"0.75\" carried=\"yes\"/>");
        processor.plain->setValue (0.5f);
        ASSERT_EQ (1, processor.recalculationsInNextFrames());

        const void* data = c.nullData ? nullptr : c.blob.data();
        processor.setStateInformation (data, c.size == -2 ? (int) c.blob.size() : c.size);

        // Order is a, the plain parameter, b: none changed.
        EXPECT_EQ ((std::vector<float> { 1.0f, 0.5f, 0.75f }), valuesOf (processor)) << c.name;
        EXPECT_EQ ("yes", attribute (attributesOf (save (processor)), "carried")) << c.name;
        // A rejected blob still requests exactly one recalculation, and it runs once.
        EXPECT_EQ (1, processor.recalculationsInNextFrames()) << c.name;
        EXPECT_EQ (0, processor.recalculationsInNextFrames()) << c.name;
    }
}

TEST (SettingsDocument, OnlyParametersWithAnIdTakePart)
{
    ProbeProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.9, 512);
    // Runs the fresh processor's pending recalculation, so the count below is the restore's alone.
    processor.recalculationsInNextFrames();

    restoreXml (processor, "<settings a=\"1\" b=\"0.3\" Plain=\"0.9\"/>");
    EXPECT_EQ (1, processor.recalculationsInNextFrames());
    EXPECT_EQ (1.0f, normalised (*processor.first));
    // The parameter without an ID keeps its 0.25: "Plain" matches no parameter, so it is carried
    // as unknown.
    EXPECT_EQ (0.25f, normalised (*processor.plain));
    EXPECT_NEAR (0.3f, normalised (*processor.second), 1e-6);

    const auto attributes = attributesOf (save (processor));
    EXPECT_EQ ((std::vector<std::string> { "a", "b", "Plain", "date_modified", "daw", "plugin", "pluginversion", "samplerate", "username" }),
               namesOf (attributes));
    EXPECT_EQ ("Probe", attribute (attributes, "plugin"));
    // A rate of 44100.9 is written without its fraction.
    EXPECT_EQ ("44100", attribute (attributes, "samplerate"));
}

TEST (SettingsDocument, ProgramStateIsTheFullDocument)
{
    TranzelAudioProcessor processor;
    setNormalised (*processor.toSampleDelta, 1.0f);

    juce::MemoryBlock full, program;
    processor.getStateInformation (full);
    processor.getCurrentProgramStateInformation (program);

    const std::regex date ("date_modified=\"[^\"]*\"");
    // Only the save times may differ, so they are removed before comparing.
    EXPECT_EQ (std::regex_replace (xmlText (full), date, ""), std::regex_replace (xmlText (program), date, ""));
    EXPECT_EQ (full.getSize(), program.getSize());

    TranzelAudioProcessor target;
    target.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    EXPECT_EQ (valuesOf (processor), valuesOf (target));
}

#if JUCE_LINUX || JUCE_MAC
TEST (SettingsDocument, NeverReadsPastTheGivenBytes)
{
    // Each blob ends exactly where an inaccessible page begins, so any read beyond it faults.
    const auto pageSize = (size_t) sysconf (_SC_PAGESIZE);
    // The second of two pages is made inaccessible. A blob copied to end at its start faults on
    // any read past its last byte.
    void* const pages = mmap (nullptr, 2 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE (MAP_FAILED, pages);
    auto* const guard = static_cast<char*> (pages) + pageSize;
    ASSERT_EQ (0, mprotect (guard, pageSize, PROT_NONE));

    // Each blob with the value of "toms" after restoring it.
    const std::string open = wrap ("<settings toms=\"1\" fromms=\"\xf0", 0x7fffffff);
    const std::vector<std::pair<std::string, float>> blobs {
        { open.substr (0, open.size() - 1), 0.0f }, // ends on an incomplete UTF-8 sequence: not XML
        { wrap ("<settings toms=\"1\"", 0x7fffffff).substr (0, 26), 1.0f },
        { std::string ("VC2!\x01\x00\x00\x00<", 9), 0.0f },
        { std::string ("VC2!\x01\x00\x00", 7), 0.0f },
        { std::string ("VC2", 3), 0.0f },
    };

    for (const auto& [blob, toms] : blobs)
    {
        // Places the blob so its last byte sits just before the guard page.
        char* const start = guard - blob.size();
        std::memcpy (start, blob.data(), blob.size());
        TranzelAudioProcessor processor;
        processor.setStateInformation (start, (int) blob.size());
        EXPECT_EQ (toms, normalised (*processor.toMidSide));
    }

    munmap (pages, 2 * pageSize);
}
#endif

TEST (SettingsDocument, RestoreAnnouncesEachRestoredParameterWithoutAGesture)
{
    /** Records what a host hears, and the values it can read when it hears them. */
    struct HostRecorder final : juce::AudioProcessorListener
    {
        std::vector<std::pair<int, float>> changes;
        std::vector<std::vector<float>> valuesSeen;
        int gestures = 0;
        const juce::AudioProcessor* processor = nullptr;

        // Stores each announcement with all values the host could read at that moment.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.emplace_back (index, value);
            valuesSeen.push_back (valuesOf (*processor));
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
    };

    TranzelAudioProcessor processor;
    HostRecorder host;
    host.processor = &processor;
    processor.addListener (&host);

    // Only the parameters with an attribute are announced, each once, after all of them are set.
    restoreXml (processor, "<settings todelta=\"1.0000\" highpass=\"0.2500\" clamplev=\"junk\" other=\"1\"/>");

    // In index order: todelta, then clamplev read from "junk" as 0, then highpass. The unknown
    // attribute announces nothing.
    const std::vector<std::pair<int, float>> expected { { 2, 1.0f }, { 4, 0.0f }, { 5, 0.25f } };
    EXPECT_EQ (expected, host.changes);
    EXPECT_EQ (0, host.gestures);

    // Every announcement already sees all restored values, so the values are set before any is
    // announced.
    for (const auto& seen : host.valuesSeen)
        EXPECT_EQ ((std::vector<float> { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.25f }), seen);

    // A rejected document announces nothing.
    host.changes.clear();
    // A refused root announces nothing.
    restoreXml (processor, "<other toms=\"1\"/>");
    EXPECT_TRUE (host.changes.empty());

    processor.removeListener (&host);
}

TEST (SettingsDocument, EditorSizeIsWrittenOnlyAwayFromTheStandardSize)
{
    TranzelAudioProcessor fresh;
    // A fresh instance's document is the reference for the standard size.
    const auto standardDocument = save (fresh);

    TranzelAudioProcessor atStandard;
    atStandard.SetEditorSize (100);
    EXPECT_EQ (standardDocument, save (atStandard)) << "a document at the standard size is the one without a size";

    TranzelAudioProcessor enlarged;
    enlarged.SetEditorSize (150);
    const auto attributes = attributesOf (save (enlarged));
    // editorsize takes its place among the save's own attributes in name order.
    const std::vector<std::string> expectedNames { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass", "date_modified",
                                                   "daw", "editorsize", "plugin", "pluginversion", "samplerate", "username" };
    EXPECT_EQ (expectedNames, namesOf (attributes));
    EXPECT_EQ ("150", attribute (attributes, "editorsize"));
}

TEST (SettingsDocument, EditorSizeIsRestoredAsTheNearestValidSize)
{
    struct Case
    {
        const char* attribute; // the whole attribute as the document holds it, or nothing
        int size;
    };

    // Values are read as leading numbers and rounded: 137.6 gives 138, and a trailing percent sign
    // is ignored. They are then clamped to [75, 300]. Empty or unreadable values, a name in
    // another case, or an absent attribute give 100.
    const Case cases[] = {
        { "", 100 },
        { "editorsize=\"150\"", 150 },
        { "editorsize=\" 125\"", 125 },
        { "editorsize=\"137.6\"", 138 },
        { "editorsize=\"250%\"", 250 },
        { "editorsize=\"\"", 100 },
        { "editorsize=\"large\"", 100 },
        { "editorsize=\"-\"", 100 },
        { "editorsize=\"50\"", 75 },
        { "editorsize=\"-150\"", 75 },
        { "editorsize=\"1000\"", 300 },
        { "editorsize=\"1e9\"", 300 },
        { "EDITORSIZE=\"150\"", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        TranzelAudioProcessor processor;
        // A start of 200 shows that an absent size resets to 100, not to the previous size.
        processor.SetEditorSize (200);
        restoreXml (processor, std::string ("<settings toms=\"1.0000\" ") + c.attribute + " other=\"kept\"/>");

        EXPECT_EQ (processor.GetEditorSize(), c.size);

        // Written back as the size the instance now has, beside everything else the document held.
        const auto attributes = attributesOf (save (processor));
        // The size is written back only when it is not 100.
        EXPECT_EQ (attribute (attributes, "editorsize"), c.size == 100 ? "(missing)" : std::to_string (c.size));
        EXPECT_EQ (attribute (attributes, "toms"), "1.0000");
        EXPECT_EQ (attribute (attributes, "other"), "kept");
    }

    // A document that is not read leaves the size as it was.
    TranzelAudioProcessor processor;
    processor.SetEditorSize (200);
    // A refused root leaves the size at 200.
    restoreXml (processor, "<preset editorsize=\"150\"/>");
    EXPECT_EQ (processor.GetEditorSize(), 200);
}
