// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2NumberReader.h"

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <optional>

namespace quorvel::lv2
{

/** What a host offers at instantiation, read liberally: the URID map, and the block lengths and sample
    rate among its options in whatever numeric type it gives them. Anything missing is simply absent. */
class Lv2HostFeatures final
{
public:
    explicit Lv2HostFeatures (const LV2_Feature* const* features) noexcept;

    const LV2_URID_Map* map = nullptr;
    std::optional<double> maxBlockLength;
    std::optional<double> nominalBlockLength;
    std::optional<double> sampleRate;
};

} // namespace quorvel::lv2
