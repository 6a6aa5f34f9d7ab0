// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quorvel::lv2
{

/** The LV2 plug-in's port indices, in the order its Turtle lists them. The six control inputs follow
    the processor's parameters in host order, in the parameters' own units. The atom ports carry the
    transport in and, between the UI and the instance, the editor's size. */
enum Lv2Port : std::uint32_t
{
    audioInLeft = 0,
    audioInRight,
    audioOutLeft,
    audioOutRight,
    toMidSidePort,
    fromMidSidePort,
    toSampleDeltaPort,
    fromSampleDeltaPort,
    softClampLevelPort,
    dcRemoverPort,
    latencyPort,
    enabledPort,
    controlPort,
    notifyPort,
    numPorts
};

constexpr std::uint32_t firstParameterPort = toMidSidePort;
constexpr std::uint32_t numParameterPorts = dcRemoverPort - toMidSidePort + 1;

/** The plug-in's port of the processor's parameter at `index`. */
constexpr std::uint32_t parameterPort (std::uint32_t index) noexcept
{
    return firstParameterPort + index;
}

} // namespace quorvel::lv2
