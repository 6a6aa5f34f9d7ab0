// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2TestInstance.h"
#include "lv2/Lv2Ports.h"
#include "lv2/Lv2UiEditorSizeLink.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The atom headers' iteration macros declare with parentheses that GCC questions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#pragma GCC diagnostic pop
#include <lv2/patch/patch.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The editor's size belongs to the plug-in instance, whose state the host saves, while the editor works
// on the UI's own processor: the UI sets the size and asks for it with patch messages on the control
// port, and the instance reports it on its notify port. The messages here are forged with LV2's forge,
// as a host passes them on, not with the plug-in's own code.
using namespace quorvel::lv2test;
using quorvel::lv2::controlPort;
using quorvel::lv2::Lv2UiEditorSizeLink;
using quorvel::lv2::notifyPort;

namespace
{
const std::string sizeProperty = std::string (QUORVEL_LV2_URI) + "#editorsize";
const std::string otherProperty = std::string (QUORVEL_LV2_URI) + "#other";
constexpr const char* stateKey = QUORVEL_LV2_URI "#settings";

using Bytes = std::vector<std::uint8_t>;

/** One atom, as `write` forges it. */
template <typename Write>
Bytes forged (UridMap& urids, Write&& write)
{
    alignas (8) std::array<std::uint8_t, 256> buffer {};
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.map);
    lv2_atom_forge_set_buffer (&forge, buffer.data(), buffer.size());
    write (forge);
    const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer.data());
    return Bytes (buffer.data(), buffer.data() + lv2_atom_total_size (atom));
}

/** A patch:Set of `property` to a value of the given atom type and body. */
Bytes patchSet (UridMap& urids, const std::string& property, const char* valueType, const void* value, std::uint32_t valueSize)
{
    return forged (urids, [&] (LV2_Atom_Forge& forge)
                   {
                       LV2_Atom_Forge_Frame frame;
                       lv2_atom_forge_object (&forge, &frame, 0, urids.idOf (LV2_PATCH__Set));
                       lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__property));
                       lv2_atom_forge_urid (&forge, urids.idOf (property.c_str()));
                       lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__value));
                       lv2_atom_forge_atom (&forge, valueSize, urids.idOf (valueType));
                       lv2_atom_forge_write (&forge, value, valueSize);
                       lv2_atom_forge_pop (&forge, &frame); });
}

Bytes setSize (UridMap& urids, std::int32_t percent)
{
    return patchSet (urids, sizeProperty, LV2_ATOM__Int, &percent, sizeof (percent));
}

/** A patch:Get of `property`, or of every property when it is empty. */
Bytes patchGet (UridMap& urids, const std::string& property)
{
    return forged (urids, [&] (LV2_Atom_Forge& forge)
                   {
                       LV2_Atom_Forge_Frame frame;
                       lv2_atom_forge_object (&forge, &frame, 0, urids.idOf (LV2_PATCH__Get));

                       if (! property.empty())
                       {
                           lv2_atom_forge_key (&forge, urids.idOf (LV2_PATCH__property));
                           lv2_atom_forge_urid (&forge, urids.idOf (property.c_str()));
                       }

                       lv2_atom_forge_pop (&forge, &frame); });
}

const LV2_Atom* asAtom (const Bytes& bytes)
{
    return reinterpret_cast<const LV2_Atom*> (bytes.data());
}

/** The size that a message sets, when it is a patch:Set of the size to an Int. */
std::optional<int> sizeSetBy (UridMap& urids, const Bytes& bytes)
{
    const auto* atom = asAtom (bytes);

    if (bytes.size() < sizeof (LV2_Atom_Object) || atom->type != urids.idOf (LV2_ATOM__Object))
        return std::nullopt;

    const auto* object = reinterpret_cast<const LV2_Atom_Object*> (atom);
    const LV2_Atom* property = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get (object, urids.idOf (LV2_PATCH__property), &property, urids.idOf (LV2_PATCH__value), &value, 0);

    if (object->body.otype != urids.idOf (LV2_PATCH__Set) || property == nullptr || value == nullptr
        || reinterpret_cast<const LV2_Atom_URID*> (property)->body != urids.idOf (sizeProperty.c_str())
        || value->type != urids.idOf (LV2_ATOM__Int))
        return std::nullopt;

    return reinterpret_cast<const LV2_Atom_Int*> (value)->body;
}

bool isGetOfTheSize (UridMap& urids, const Bytes& bytes)
{
    return bytes == patchGet (urids, sizeProperty);
}

void runOneFrame (Lv2TestInstance& instance)
{
    float left = 0.0f, right = 0.0f;
    instance.runBlock (&left, &right, &left, &right, 1);
}

/** The editor size that the instance's saved document holds, or "" when it holds none. */
juce::String savedSize (Lv2TestInstance& instance)
{
    const auto properties = instance.saveProperties();
    const auto found = properties.find (stateKey);

    if (found == properties.end())
        return "(no state)";

    const auto& bytes = found->second.bytes;
    const auto document = juce::AudioProcessor::getXmlFromBinary (bytes.data(), (int) bytes.size());
    return document != nullptr ? document->getStringAttribute ("editorsize") : "(no document)";
}

class Lv2EditorSize : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.getPlugin(), nullptr) << "no <" << QUORVEL_LV2_URI << "> in " << QUORVEL_LV2_BUNDLE;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Lv2TestHost host { QUORVEL_LV2_BUNDLE, QUORVEL_LV2_URI };
    UridMap& urids = host.getUrids();
};
} // namespace

TEST_F (Lv2EditorSize, TheSizeTheUiSetsIsTheOneTheStateKeeps)
{
    const std::int64_t asLong = 200;
    const float asFloat = 1000.0f;
    const double asDouble = 10.0;
    const std::int32_t asInt = 150;
    const char asText[] = "150";

    const struct
    {
        const char* what;
        Bytes message;
        const char* saved; // "" for no size in the document
    } cases[] = {
        { "an Int", setSize (urids, 150), "150" },
        { "the standard size, which the document leaves out", setSize (urids, 100), "" },
        { "a Long", patchSet (urids, sizeProperty, LV2_ATOM__Long, &asLong, sizeof (asLong)), "200" },
        { "a Float above the largest size", patchSet (urids, sizeProperty, LV2_ATOM__Float, &asFloat, sizeof (asFloat)), "300" },
        { "a Double below the smallest size", patchSet (urids, sizeProperty, LV2_ATOM__Double, &asDouble, sizeof (asDouble)), "75" },
        { "another property", patchSet (urids, otherProperty, LV2_ATOM__Int, &asInt, sizeof (asInt)), "" },
        { "a value that is no number", patchSet (urids, sizeProperty, LV2_ATOM__String, asText, sizeof (asText)), "" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        Lv2TestInstance instance (host);
        ASSERT_TRUE (instance.isValid());
        runOneFrame (instance);

        instance.sendWithNextBlock (asAtom (testCase.message));
        runOneFrame (instance);

        // The UI knows what it set: a report back could overtake the next size it sends.
        EXPECT_TRUE (instance.notifications().empty());
        EXPECT_EQ (savedSize (instance), testCase.saved);
    }
}

TEST_F (Lv2EditorSize, TheInstanceReportsItsSizeWhenAskedAndWhenTheStateBringsOne)
{
    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());

    // A new instance has no size yet, and says so once.
    runOneFrame (instance);
    ASSERT_EQ (instance.notifications().size(), 1u);
    EXPECT_EQ (sizeSetBy (urids, instance.notifications()[0]), 0);
    runOneFrame (instance);
    EXPECT_TRUE (instance.notifications().empty());

    instance.sendWithNextBlock (asAtom (patchGet (urids, sizeProperty)));
    runOneFrame (instance);
    ASSERT_EQ (instance.notifications().size(), 1u);
    EXPECT_EQ (sizeSetBy (urids, instance.notifications()[0]), 0);

    // A project saved at 250 % and reopened: the size arrives with the state, and is reported unasked.
    Lv2TestInstance saved (host);
    saved.sendWithNextBlock (asAtom (setSize (urids, 250)));
    runOneFrame (saved);
    ASSERT_EQ (instance.restoreProperties (saved.saveProperties()), 0);
    runOneFrame (instance);
    ASSERT_EQ (instance.notifications().size(), 1u);
    EXPECT_EQ (sizeSetBy (urids, instance.notifications()[0]), 250);

    // A get of every property includes the size; a get of another property does not.
    instance.sendWithNextBlock (asAtom (patchGet (urids, "")));
    runOneFrame (instance);
    ASSERT_EQ (instance.notifications().size(), 1u);
    EXPECT_EQ (sizeSetBy (urids, instance.notifications()[0]), 250);

    instance.sendWithNextBlock (asAtom (patchGet (urids, otherProperty)));
    runOneFrame (instance);
    EXPECT_TRUE (instance.notifications().empty());
}

TEST_F (Lv2EditorSize, ANotifyPortWithoutRoomForAMessageGetsAnEmptySequence)
{
    Lv2TestInstance instance (host);
    ASSERT_TRUE (instance.isValid());
    instance.setNotifyCapacity (40);
    instance.sendWithNextBlock (asAtom (patchGet (urids, sizeProperty)));
    runOneFrame (instance);
    EXPECT_TRUE (instance.notifications().empty());
}

namespace
{
/** The host's side of a UI: what the UI writes to which port, in which protocol. */
struct UiHost
{
    struct Write
    {
        std::uint32_t port;
        std::uint32_t protocol;
        Bytes bytes;
    };

    std::vector<Write> writes;

    static void write (LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol, const void* buffer)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (buffer);
        static_cast<UiHost*> (controller)->writes.push_back ({ port, protocol, Bytes (bytes, bytes + size) });
    }

    Lv2UiEditorSizeLink::Host link() { return { write, this }; }
};

class Lv2UiEditorSize : public testing::Test
{
protected:
    /** A report from the instance, as the host passes it to the UI. */
    void report (Lv2UiEditorSizeLink& link, const Bytes& message)
    {
        link.portEvent (notifyPort, (std::uint32_t) message.size(), urids.idOf (LV2_ATOM__eventTransfer), message.data());
    }

    juce::ScopedJuceInitialiser_GUI juce;
    UridMap urids;
    UiHost host;
    TranzelAudioProcessor processor;
};
} // namespace

TEST_F (Lv2UiEditorSize, TheUiAsksOnceAndTakesTheSizeTheInstanceReports)
{
    processor.SetEditorSize (125); // the user's last size, which the editor opened at
    Lv2UiEditorSizeLink link (processor, &urids.map, host.link());
    EXPECT_TRUE (host.writes.empty()) << "asked before the host's loop runs";

    link.idle();
    link.idle();
    ASSERT_EQ (host.writes.size(), 1u);
    EXPECT_EQ (host.writes[0].port, controlPort);
    EXPECT_EQ (host.writes[0].protocol, urids.idOf (LV2_ATOM__eventTransfer));
    EXPECT_TRUE (isGetOfTheSize (urids, host.writes[0].bytes));

    report (link, setSize (urids, 250));
    link.idle();
    EXPECT_EQ (processor.GetEditorSize(), 250);
    EXPECT_EQ (host.writes.size(), 1u) << "the instance's own size went back to it";
}

TEST_F (Lv2UiEditorSize, AnInstanceWithoutASizeTakesTheEditorsAndLaterTheUsersChoices)
{
    processor.SetEditorSize (125);
    Lv2UiEditorSizeLink link (processor, &urids.map, host.link());
    link.idle();

    report (link, setSize (urids, 0));
    ASSERT_EQ (host.writes.size(), 2u);
    EXPECT_EQ (sizeSetBy (urids, host.writes[1].bytes), 125);

    // The user picks 200 % from the menu: sent once.
    processor.SetEditorSize (200);
    link.idle();
    link.idle();
    ASSERT_EQ (host.writes.size(), 3u);
    EXPECT_EQ (host.writes[2].port, controlPort);
    EXPECT_EQ (sizeSetBy (urids, host.writes[2].bytes), 200);
}

TEST_F (Lv2UiEditorSize, WhatIsNotTheInstancesSizeChangesNothing)
{
    processor.SetEditorSize (125);
    Lv2UiEditorSizeLink link (processor, &urids.map, host.link());
    link.idle();
    const auto eventTransfer = urids.idOf (LV2_ATOM__eventTransfer);
    const auto size150 = setSize (urids, 150);
    const std::int32_t other = 150;
    const auto otherSet = patchSet (urids, otherProperty, LV2_ATOM__Int, &other, sizeof (other));
    const auto get = patchGet (urids, sizeProperty);

    const struct
    {
        const char* what;
        std::uint32_t port;
        std::uint32_t format;
        const Bytes& message;
        std::uint32_t size;
    } cases[] = {
        { "on another port", controlPort, eventTransfer, size150, (std::uint32_t) size150.size() },
        { "in the float protocol", notifyPort, 0, size150, (std::uint32_t) size150.size() },
        { "cut short", notifyPort, eventTransfer, size150, (std::uint32_t) size150.size() - 8 },
        { "of another property", notifyPort, eventTransfer, otherSet, (std::uint32_t) otherSet.size() },
        { "a get", notifyPort, eventTransfer, get, (std::uint32_t) get.size() },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        link.portEvent (testCase.port, testCase.size, testCase.format, testCase.message.data());
        link.idle();
        EXPECT_EQ (processor.GetEditorSize(), 125);
        EXPECT_EQ (host.writes.size(), 1u);
    }
}

TEST_F (Lv2UiEditorSize, WithoutAMapTheUiKeepsItsSizeToItself)
{
    processor.SetEditorSize (125);
    Lv2UiEditorSizeLink link (processor, nullptr, host.link());
    link.idle();
    processor.SetEditorSize (200);
    link.idle();
    EXPECT_TRUE (host.writes.empty());
}
