// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2NumberReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace quorvel::lv2
{

/** The processor's play head in an LV2 host: the host's time:Position of the block being processed, in
    exactly the blocks for which the host sent one; a block without one has no position. */
class Lv2PlayHead final : public juce::AudioPlayHead
{
public:
    /** Without a map no position is ever read. */
    explicit Lv2PlayHead (const LV2_URID_Map* map);

    void setSampleRate (double newSampleRate) noexcept;

    /** Reads the block's events: the last time:Position among them gives the block's position. Audio
        thread: allocates nothing. A null sequence (an unconnected port) gives none. */
    void readBlock (const LV2_Atom_Sequence* sequence) noexcept;

    /** Forgets the position, for a part of the block after its first. */
    void clear() noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    void readPosition (const LV2_Atom_Object* position) noexcept;

    const Lv2NumberReader numbers;
    LV2_URID objectType = 0;
    LV2_URID blankType = 0;
    LV2_URID positionType = 0;
    LV2_URID frameKey = 0;
    LV2_URID speedKey = 0;
    LV2_URID barKey = 0;
    LV2_URID barBeatKey = 0;
    LV2_URID beatKey = 0;
    LV2_URID beatUnitKey = 0;
    LV2_URID beatsPerBarKey = 0;
    LV2_URID beatsPerMinuteKey = 0;

    double sampleRate = 48000.0;
    bool hasPosition = false;
    PositionInfo position;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2PlayHead)
};

} // namespace quorvel::lv2
