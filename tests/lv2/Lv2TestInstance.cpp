// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2TestInstance.h"

// The atom headers' iteration macros declare with parentheses that GCC questions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#pragma GCC diagnostic pop
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <cstring>

namespace quorvel::lv2test
{

using namespace quorvel::lv2;

// Builds the feature list from the offer, instantiates the plug-in at 48000 Hz, sets every control
// to its port's default, connects the ports and activates. If the host has no plug-in or
// instantiation fails, `instance` stays null and isValid() reports false.
Lv2TestInstance::Lv2TestInstance (Lv2TestHost& hostToUse, const Offer& offer)
    : host (hostToUse)
{
    if (host.getPlugin() == nullptr)
        return;

    // The offer's options are copied so the terminating entry, key 0 and null value as LV2
    // requires, can be appended without changing the caller's offer.
    std::vector<LV2_Options_Option> options = offer.options;
    options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

    const LV2_Feature mapFeature { LV2_URID__map, &host.getUrids().map };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, options.data() };
    std::vector<const LV2_Feature*> features;

    if (offer.map)
        features.push_back (&mapFeature);

    // Options are offered only when the offer holds some, so an empty offer lets a test run the
    // plug-in without the options feature.
    if (! offer.options.empty())
        features.push_back (&optionsFeature);

    // The null entry ends the feature array, as LV2 requires.
    features.push_back (nullptr);

    instance = lilv_plugin_instantiate (host.getPlugin(), 48000.0, features.data());

    if (instance == nullptr)
        return;

    // Every control at its default, as a host starts.
    for (std::uint32_t port = 0; port < numPorts; ++port)
    {
        // A port without a default keeps 0; the node is converted to a float and then freed.
        const LilvPort* lilvPort = lilv_plugin_get_port_by_index (host.getPlugin(), port);
        LilvNode* value = nullptr;
        lilv_port_get_range (host.getPlugin(), lilvPort, &value, nullptr, nullptr);
        controls[port] = value != nullptr ? lilv_node_as_float (value) : 0.0f;
        lilv_node_free (value);
    }

    // Only ports from firstParameterPort up to controlPort get a slot of `controls`, so
    // control(port) writes reach the plug-in on its next run.
    for (std::uint32_t port = firstParameterPort; port < controlPort; ++port)
        lilv_instance_connect_port (instance, port, &controls[port]);

    // The atom ports get fixed buffers, which writeControlSequence rewrites before every run.
    lilv_instance_connect_port (instance, controlPort, atomBuffer.data());
    lilv_instance_connect_port (instance, notifyPort, notifyBuffer.data());
    lilv_instance_activate (instance);
}

// Deactivates before freeing, and only when instantiation succeeded.
Lv2TestInstance::~Lv2TestInstance()
{
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
}

// Only records the request; the object is forged at the next runBlock, and a second call before
// that replaces the first.
void Lv2TestInstance::sendPositionWithNextBlock (bool playing, std::int64_t frame)
{
    positionPending = true;
    positionPlaying = playing;
    positionFrame = frame;
}

// Rebuilds the input sequence from scratch for each block: the pending position first, then the
// queued atoms in the order they were sent, every event at frame 0. All of them share the
// 2048-byte buffer.
void Lv2TestInstance::writeControlSequence()
{
    auto& urids = host.getUrids();
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.map);
    lv2_atom_forge_set_buffer (&forge, atomBuffer.data(), atomBuffer.size());

    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    if (positionPending)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        // Object id 0, type time:Position, with frame as a long and speed as a float: 1 when
        // playing, 0 when stopped.
        lv2_atom_forge_object (&forge, &object, 0, urids.idOf (LV2_TIME__Position));
        lv2_atom_forge_key (&forge, urids.idOf (LV2_TIME__frame));
        lv2_atom_forge_long (&forge, positionFrame);
        lv2_atom_forge_key (&forge, urids.idOf (LV2_TIME__speed));
        lv2_atom_forge_float (&forge, positionPlaying ? 1.0f : 0.0f);
        lv2_atom_forge_pop (&forge, &object);
        // Cleared so the position goes out with one block only.
        positionPending = false;
    }

    for (const auto& atom : pendingAtoms)
    {
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_write (&forge, atom.data(), (std::uint32_t) atom.size());
    }

    // Each queued atom is sent with exactly one block.
    pendingAtoms.clear();
    lv2_atom_forge_pop (&forge, &sequence);

    // An output sequence holds its capacity until the plug-in writes it.
    auto* notify = reinterpret_cast<LV2_Atom*> (notifyBuffer.data());
    // With the default capacity of 2048 - 8 = 2040 bytes, the 8-byte header plus its body fill the
    // whole 2048-byte buffer.
    notify->type = urids.idOf (LV2_ATOM__Chunk);
    notify->size = notifyCapacity;
}

// Copies header and body (8 bytes plus atom->size), so the caller's atom need not outlive this
// call.
void Lv2TestInstance::sendWithNextBlock (const LV2_Atom* atom)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (atom);
    pendingAtoms.emplace_back (bytes, bytes + lv2_atom_total_size (atom));
}

// Read after runBlock. Each event is copied with its atom header but without its time stamp.
std::vector<std::vector<std::uint8_t>> Lv2TestInstance::notifications() const
{
    std::vector<std::vector<std::uint8_t>> found;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (notifyBuffer.data());

    // A buffer still typed as the Chunk or sized past the capacity gives a single one-byte entry,
    // which no expected list of atoms matches.
    if (sequence->atom.type != host.getUrids().idOf (LV2_ATOM__Sequence) || sequence->atom.size > notifyCapacity)
        return { { 0xff } }; // not a sequence that fits: no host could read it

    for (auto* event = lv2_atom_sequence_begin (&sequence->body); ! lv2_atom_sequence_is_end (&sequence->body, sequence->atom.size, event);
         event = lv2_atom_sequence_next (event))
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (&event->body);
        found.emplace_back (bytes, bytes + lv2_atom_total_size (&event->body));
    }

    return found;
}

// Writes the control sequence first; the audio ports are reconnected for every block because
// callers pass new buffers each time.
void Lv2TestInstance::runBlock (const float* inLeft, const float* inRight, float* outLeft, float* outRight, std::uint32_t numFrames)
{
    writeControlSequence();
    lilv_instance_connect_port (instance, audioInLeft, const_cast<float*> (inLeft));
    lilv_instance_connect_port (instance, audioInRight, const_cast<float*> (inRight));
    lilv_instance_connect_port (instance, audioOutLeft, outLeft);
    lilv_instance_connect_port (instance, audioOutRight, outRight);
    lilv_instance_run (instance, numFrames);
}

// Collects every store call into a map keyed by key URI; a repeated key keeps the last value. A
// plug-in without a state interface gives an empty map.
std::map<std::string, Lv2TestInstance::Property> Lv2TestInstance::saveProperties()
{
    struct Saved
    {
        UridMap& urids;
        std::map<std::string, Property> properties;
    } saved { host.getUrids(), {} };

    // A lambda without captures converts to the C store function; it reaches `saved` through the
    // handle.
    const auto store = [] (LV2_State_Handle handle, std::uint32_t key, const void* value, size_t size, std::uint32_t type, std::uint32_t)
    {
        auto& into = *static_cast<Saved*> (handle);
        const auto* bytes = static_cast<const char*> (value);
        into.properties[into.urids.uriOf (key)] = { into.urids.uriOf (type), std::vector<char> (bytes, bytes + size) };
        return LV2_STATE_SUCCESS;
    };

    const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));

    if (state != nullptr)
        state->save (lilv_instance_get_handle (instance), store, &saved, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);

    return saved.properties;
}

// Returns -1 without a state interface, otherwise the plug-in's LV2_State_Status as an int, with 0
// for success.
int Lv2TestInstance::restoreProperties (const std::map<std::string, Property>& properties)
{
    struct Source
    {
        UridMap& urids;
        const std::map<std::string, Property>& properties;
    } source { host.getUrids(), properties };

    // A key missing from the map gives null; the returned bytes point into the caller's map, which
    // outlives this synchronous restore.
    const auto retrieve = [] (LV2_State_Handle handle, std::uint32_t key, size_t* size, std::uint32_t* type, std::uint32_t* flags) -> const void*
    {
        auto& from = *static_cast<Source*> (handle);
        const auto found = from.properties.find (from.urids.uriOf (key));

        if (found == from.properties.end())
            return nullptr;

        *size = found->second.bytes.size();
        *type = from.urids.idOf (found->second.type.c_str());
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.bytes.data();
    };

    const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));

    if (state == nullptr)
        return -1;

    return (int) state->restore (lilv_instance_get_handle (instance), retrieve, &source, 0, nullptr);
}

} // namespace quorvel::lv2test
