// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <lv2/urid/urid.h>

#include <deque>
#include <string>

namespace quorvel::lv2test
{

/** The URID map and unmap features of the test host: every URI gets the next number, starting at 1. */
class UridMap final
{
public:
    UridMap();
    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID idOf (const char* uri);
    const char* uriOf (LV2_URID urid) const;

    LV2_URID_Map map {};
    LV2_URID_Unmap unmap {};

private:
    // A deque never moves its elements, so an unmapped URI's text stays where a plug-in saw it.
    std::deque<std::string> uris;
};

} // namespace quorvel::lv2test
