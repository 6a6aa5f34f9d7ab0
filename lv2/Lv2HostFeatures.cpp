// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2HostFeatures.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>

#include <cstring>

namespace quorvel::lv2
{

// The pointer array is only read here; the map pointer is kept as given, while option values are
// copied out as doubles.
Lv2HostFeatures::Lv2HostFeatures (const LV2_Feature* const* features) noexcept
{
    // A null feature array leaves the map null and every option empty.
    if (features == nullptr)
        return;

    const LV2_Options_Option* options = nullptr;

    // The array ends at a null entry. When a URI appears twice, the later entry overwrites the
    // earlier one.
    for (auto* const* feature = features; *feature != nullptr; ++feature)
    {
        if ((*feature)->URI == nullptr)
            continue;

        if (std::strcmp ((*feature)->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*> ((*feature)->data);
        else if (std::strcmp ((*feature)->URI, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*> ((*feature)->data);
    }

    // A map struct whose function pointer is null counts as no map, so nothing built from this
    // object calls through it.
    if (map != nullptr && map->map == nullptr)
        map = nullptr;

    // Options are keyed by URIDs, so without both a map and an options list no option can be
    // recognised.
    if (map == nullptr || options == nullptr)
        return;

    const Lv2NumberReader numbers (map);
    const auto maxBlockKey = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
    const auto nominalBlockKey = map->map (map->handle, LV2_BUF_SIZE__nominalBlockLength);
    const auto sampleRateKey = map->map (map->handle, LV2_PARAMETERS__sampleRate);

    // The list ends at an entry whose key is 0. An entry of a known key that does not read as a
    // number sets that value to none, even over an earlier readable one.
    for (auto* option = options; option->key != 0; ++option)
    {
        const auto value = numbers.read (option->type, option->size, option->value);

        if (option->key == maxBlockKey)
            maxBlockLength = value;
        else if (option->key == nominalBlockKey)
            nominalBlockLength = value;
        else if (option->key == sampleRateKey)
            sampleRate = value;
    }
}

} // namespace quorvel::lv2
