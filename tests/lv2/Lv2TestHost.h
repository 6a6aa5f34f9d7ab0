// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "UridMap.h"

#include <lilv/lilv.h>

#include <string>

namespace quorvel::lv2test
{

/** A lilv world that holds one LV2 bundle and the plug-in found in it by its URI. */
class Lv2TestHost final
{
public:
    Lv2TestHost (const std::string& bundleFolder, const std::string& pluginUri);
    ~Lv2TestHost();
    Lv2TestHost (const Lv2TestHost&) = delete;
    Lv2TestHost& operator= (const Lv2TestHost&) = delete;

    /** The plug-in, or null when the bundle does not describe it. */
    const LilvPlugin* getPlugin() const noexcept { return plugin; }
    LilvWorld* getWorld() const noexcept { return world; }
    UridMap& getUrids() noexcept { return urids; }

    /** The port's index by its symbol, or -1. */
    int portIndex (const char* symbol) const;

private:
    LilvWorld* const world;
    const LilvPlugin* plugin = nullptr;
    UridMap urids;
};

} // namespace quorvel::lv2test
