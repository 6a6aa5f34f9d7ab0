// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "UridMap.h"

namespace quorvel::lv2test
{

// Both handles point at this object, which cannot be copied, so they stay valid.
UridMap::UridMap()
{
    map.handle = this;
    map.map = [] (LV2_URID_Map_Handle handle, const char* uri)
    { return static_cast<UridMap*> (handle)->idOf (uri); };
    unmap.handle = this;
    unmap.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    { return static_cast<const UridMap*> (handle)->uriOf (urid); };
}

// Linear search; a new URI is appended, so the first URI gets 1 and the second 2, and 0 is never
// given.
LV2_URID UridMap::idOf (const char* uri)
{
    for (size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri)
            return (LV2_URID) (i + 1);

    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

const char* UridMap::uriOf (LV2_URID urid) const
{
    // 0 or a number never given returns null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

} // namespace quorvel::lv2test
