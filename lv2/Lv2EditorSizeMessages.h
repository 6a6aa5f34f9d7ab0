// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2NumberReader.h"

// The atom headers' iteration macros declare with parentheses that GCC questions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#pragma GCC diagnostic pop
#include <lv2/urid/urid.h>

namespace quorvel::lv2
{

/** The messages by which the UI and the plug-in instance agree on the editor's size over the plug-in's
    atom ports: a patch:Set of the size property (in percent) sets or reports it, a patch:Get asks for it. */
class Lv2EditorSizeMessages final
{
public:
    /** Without a map nothing is read and nothing is written. */
    explicit Lv2EditorSizeMessages (const LV2_URID_Map* map);

    /** The size property's URI after the plug-in's URI. */
    static constexpr const char* propertySuffix = "#editorsize";

    struct Message
    {
        enum class Kind
        {
            none,
            get,
            set
        };

        Kind kind = Kind::none;
        /** For a set: the size in percent as sent, not yet limited to the valid sizes. */
        double percent = 0.0;
    };

    /** What `atom` says about the size: a set with a number, a get, or nothing (any other atom). */
    Message read (const LV2_Atom* atom) const noexcept;

    /** Writes a set of the size, or a get, as the forge's next atom; false when the forge's buffer is
        full or there is no map. Allocates nothing. */
    bool writeSet (LV2_Atom_Forge& forge, int percent) const noexcept;
    bool writeGet (LV2_Atom_Forge& forge) const noexcept;

    /** A forge that writes into `buffer`, `capacity` bytes long. */
    LV2_Atom_Forge forgeInto (void* buffer, uint32_t capacity) const noexcept;

    bool canWrite() const noexcept { return property != 0; }
    /** The protocol of a port write or a port event that carries one atom. */
    LV2_URID eventTransfer() const noexcept { return eventTransferType; }

private:
    const Lv2NumberReader numbers;
    LV2_Atom_Forge forgeTemplate {};
    LV2_URID objectType = 0;
    LV2_URID blankType = 0;
    LV2_URID setType = 0;
    LV2_URID getType = 0;
    LV2_URID propertyKey = 0;
    LV2_URID valueKey = 0;
    LV2_URID property = 0;
    LV2_URID eventTransferType = 0;
};

} // namespace quorvel::lv2
