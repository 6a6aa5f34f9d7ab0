// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry point of the LV2 binary: one plug-in, whose callbacks hand each call to its Lv2Instance.

#include "Lv2Instance.h"

#include <cstring>

namespace
{
using quorvel::lv2::Lv2Instance;

// The handle is the pointer that instantiate returned.
Lv2Instance& instanceOf (LV2_Handle handle) noexcept
{
    return *static_cast<Lv2Instance*> (handle);
}

// The bundle path and the descriptor are unused; the host frees the instance through cleanup.
LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
{
    return new Lv2Instance (sampleRate, features);
}

void connectPort (LV2_Handle handle, std::uint32_t port, void* location)
{
    instanceOf (handle).connect (port, location);
}

void activate (LV2_Handle handle)
{
    instanceOf (handle).activate();
}

void run (LV2_Handle handle, std::uint32_t numFrames)
{
    instanceOf (handle).run (numFrames);
}

void deactivate (LV2_Handle handle)
{
    instanceOf (handle).deactivate();
}

void cleanup (LV2_Handle handle)
{
    // Frees the instance that instantiate allocated.
    delete static_cast<Lv2Instance*> (handle);
}

// Flags and features are ignored; the instance writes through `store`.
LV2_State_Status saveState (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle stateHandle,
                            std::uint32_t, const LV2_Feature* const*)
{
    return instanceOf (handle).save (store, stateHandle);
}

LV2_State_Status restoreState (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle stateHandle,
                               std::uint32_t, const LV2_Feature* const*)
{
    return instanceOf (handle).restore (retrieve, stateHandle);
}

const void* extensionData (const char* uri)
{
    // Static, so the pointer returned below stays valid for every instance.
    static const LV2_State_Interface state { saveState, restoreState };

    // The state interface is the only extension served; a null URI gets null.
    if (uri != nullptr && std::strcmp (uri, LV2_STATE__interface) == 0)
        return &state;

    return nullptr;
}

const LV2_Descriptor descriptor { TRANZEL_LV2_URI, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData };
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (std::uint32_t index)
{
    // Hosts ask for index 0, 1 and so on until they get null, so the binary offers exactly one
    // plug-in.
    return index == 0 ? &descriptor : nullptr;
}
