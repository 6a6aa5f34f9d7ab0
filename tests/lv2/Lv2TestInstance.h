// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2TestHost.h"
#include "lv2/Lv2Ports.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvel::lv2test
{

/** One instance of the plug-in in the test host, activated, with a buffer of the host's own behind
    every port: the control values, the latency, and the atom input for the transport. */
class Lv2TestInstance final
{
public:
    /** What the host offers: the URID map or not, and any options (for example the block lengths). */
    struct Offer
    {
        bool map = true;
        std::vector<LV2_Options_Option> options;
    };

    Lv2TestInstance (Lv2TestHost& host, const Offer& offer);
    explicit Lv2TestInstance (Lv2TestHost& hostToUse)
        : Lv2TestInstance (hostToUse, Offer())
    {
    }
    ~Lv2TestInstance();
    Lv2TestInstance (const Lv2TestInstance&) = delete;
    Lv2TestInstance& operator= (const Lv2TestInstance&) = delete;

    bool isValid() const noexcept { return instance != nullptr; }
    LilvInstance* get() const noexcept { return instance; }

    float& control (std::uint32_t port) { return controls[port]; }

    /** Sends a time:Position (frame and speed) with the next block. */
    void sendPositionWithNextBlock (bool playing, std::int64_t frame);

    /** Sends an atom (header and body) on the control port with the next block. */
    void sendWithNextBlock (const LV2_Atom* atom);
    /** The atoms that the plug-in wrote to its notify port in the last block, header and body each. */
    std::vector<std::vector<std::uint8_t>> notifications() const;
    /** How many bytes the notify port offers from the next block on. */
    void setNotifyCapacity (std::uint32_t bytes) { notifyCapacity = bytes; }

    /** Runs one block from the inputs into the outputs, which may be the same memory. */
    void runBlock (const float* inLeft, const float* inRight, float* outLeft, float* outRight, std::uint32_t numFrames);

    /** The properties that the plug-in's state interface stores, by key URI: type URI and bytes. */
    struct Property
    {
        std::string type;
        std::vector<char> bytes;
    };
    std::map<std::string, Property> saveProperties();
    /** Restores the given properties through the plug-in's state interface; its status. */
    int restoreProperties (const std::map<std::string, Property>& properties);

private:
    void writeControlSequence();

    Lv2TestHost& host;
    LilvInstance* instance = nullptr;
    std::array<float, quorvel::lv2::numPorts> controls {};
    alignas (8) std::array<std::uint8_t, 2048> atomBuffer {};
    alignas (8) std::array<std::uint8_t, 2048> notifyBuffer {};
    std::uint32_t notifyCapacity = 2048 - sizeof (LV2_Atom);
    std::vector<std::vector<std::uint8_t>> pendingAtoms;
    bool positionPending = false;
    bool positionPlaying = false;
    std::int64_t positionFrame = 0;
};

} // namespace quorvel::lv2test
