// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <lv2/urid/urid.h>

#include <cstdint>
#include <optional>

namespace quorvel::lv2
{

/** Reads a number that a host gives as an atom body of any numeric type: Int of 4 or 8 bytes, Long,
    Float, Double or Bool, whatever the type's usual size. */
class Lv2NumberReader final
{
public:
    /** Without a map no type is known and nothing reads. */
    explicit Lv2NumberReader (const LV2_URID_Map* map) noexcept;

    /** The number in `body`, or none for another type, a size that fits no number, or no body. */
    std::optional<double> read (LV2_URID type, std::uint32_t size, const void* body) const noexcept;

private:
    LV2_URID intType = 0;
    LV2_URID longType = 0;
    LV2_URID floatType = 0;
    LV2_URID doubleType = 0;
    LV2_URID boolType = 0;
};

} // namespace quorvel::lv2
