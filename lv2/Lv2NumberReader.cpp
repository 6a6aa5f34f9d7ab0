// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2NumberReader.h"

#include <lv2/atom/atom.h>

#include <cstring>

namespace quorvel::lv2
{

namespace
{
    template <typename Number>
    double readAs (const void* body) noexcept
    {
        // Copying the bytes, rather than casting the pointer, reads the body whatever its
        // alignment and keeps within the aliasing rules.
        Number number;
        std::memcpy (&number, body, sizeof (number));
        return (double) number;
    }

    /** An integer of 4 or 8 bytes, whichever the size says, as some hosts pass an Int in 8 bytes. */
    std::optional<double> readInteger (std::uint32_t size, const void* body) noexcept
    {
        // The width comes from the size alone: a size of 4 reads as int32, a size of 8 as int64,
        // and any other size, such as 2, gives none.
        if (size == sizeof (std::int32_t))
            return readAs<std::int32_t> (body);

        if (size == sizeof (std::int64_t))
            return readAs<std::int64_t> (body);

        return std::nullopt;
    }

    /** A float of 4 or 8 bytes, whichever the size says. */
    std::optional<double> readReal (std::uint32_t size, const void* body) noexcept
    {
        // As with integers, the size picks the width, so a Double of 4 bytes reads as a float and
        // a Float of 8 bytes as a double.
        if (size == sizeof (float))
            return readAs<float> (body);

        if (size == sizeof (double))
            return readAs<double> (body);

        return std::nullopt;
    }
} // namespace

Lv2NumberReader::Lv2NumberReader (const LV2_URID_Map* map) noexcept
{
    // Without a usable map all five types stay 0, and read rejects type 0, so every read then
    // gives none.
    if (map == nullptr || map->map == nullptr)
        return;

    intType = map->map (map->handle, LV2_ATOM__Int);
    longType = map->map (map->handle, LV2_ATOM__Long);
    floatType = map->map (map->handle, LV2_ATOM__Float);
    doubleType = map->map (map->handle, LV2_ATOM__Double);
    boolType = map->map (map->handle, LV2_ATOM__Bool);
}

std::optional<double> Lv2NumberReader::read (LV2_URID type, std::uint32_t size, const void* body) const noexcept
{
    // Type 0 is turned away here, or it would match every type URID that a missing map left at 0.
    if (body == nullptr || type == 0)
        return std::nullopt;

    // Int, Long and Bool share the integer path. A Bool of 4 bytes holding 1 reads as 1.0.
    if (type == intType || type == longType || type == boolType)
        return readInteger (size, body);

    if (type == floatType || type == doubleType)
        return readReal (size, body);

    return std::nullopt;
}

} // namespace quorvel::lv2
