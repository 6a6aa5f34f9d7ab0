// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2PlayHead.h"

#include <cmath>

#include <lv2/time/time.h>

// The header's iteration macros declare with parentheses that GCC questions.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/util.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace quorvel::lv2
{

Lv2PlayHead::Lv2PlayHead (const LV2_URID_Map* map)
    : numbers (map)
{
    // Without a usable map every URID stays 0, and readBlock returns at once because positionType
    // is 0.
    if (map == nullptr || map->map == nullptr)
        return;

    const auto urid = [map] (const char* uri)
    { return map->map (map->handle, uri); };
    // Object and Blank are both listed, so readBlock takes an event of either atom type as an
    // object.
    objectType = urid (LV2_ATOM__Object);
    blankType = urid (LV2_ATOM__Blank);
    positionType = urid (LV2_TIME__Position);
    frameKey = urid (LV2_TIME__frame);
    speedKey = urid (LV2_TIME__speed);
    barKey = urid (LV2_TIME__bar);
    barBeatKey = urid (LV2_TIME__barBeat);
    beatKey = urid (LV2_TIME__beat);
    beatUnitKey = urid (LV2_TIME__beatUnit);
    beatsPerBarKey = urid (LV2_TIME__beatsPerBar);
    beatsPerMinuteKey = urid (LV2_TIME__beatsPerMinute);
}

void Lv2PlayHead::setSampleRate (double newSampleRate) noexcept
{
    // A rate that is zero, negative or NaN is ignored and the last one kept (48000 at first), so
    // converting frames to seconds never divides by zero or by NaN.
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
}

void Lv2PlayHead::clear() noexcept
{
    // Only the flag drops. The stale PositionInfo stays in place, but getPosition no longer
    // returns it.
    hasPosition = false;
}

void Lv2PlayHead::readBlock (const LV2_Atom_Sequence* sequence) noexcept
{
    // The flag is reset on every block first, so a position never outlives the block that carried
    // it, even with no port connected or no map.
    hasPosition = false;

    if (sequence == nullptr || positionType == 0)
        return;

    // Every event is visited. A later Position replaces an earlier one because readPosition starts
    // from a fresh PositionInfo each time.
    for (auto* event = lv2_atom_sequence_begin (&sequence->body); ! lv2_atom_sequence_is_end (&sequence->body, sequence->atom.size, event);
         event = lv2_atom_sequence_next (event))
    {
        if (event->body.type != objectType && event->body.type != blankType)
            continue;

        // Object and Blank share the LV2_Atom_Object layout, so this cast holds for both.
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        // Objects of any other otype, such as a patch message, are passed over.
        if (object->body.otype == positionType)
            readPosition (object);
    }
}

void Lv2PlayHead::readPosition (const LV2_Atom_Object* object) noexcept
{
    // Each pointer stays null unless the object holds that key, and a null one reads as none
    // below.
    const LV2_Atom* frame = nullptr;
    const LV2_Atom* speed = nullptr;
    const LV2_Atom* bar = nullptr;
    const LV2_Atom* barBeat = nullptr;
    const LV2_Atom* beat = nullptr;
    const LV2_Atom* beatUnit = nullptr;
    const LV2_Atom* beatsPerBar = nullptr;
    const LV2_Atom* beatsPerMinute = nullptr;

    LV2_Atom_Object_Query query[] = { { frameKey, &frame },
                                      { speedKey, &speed },
                                      { barKey, &bar },
                                      { barBeatKey, &barBeat },
                                      { beatKey, &beat },
                                      { beatUnitKey, &beatUnit },
                                      { beatsPerBarKey, &beatsPerBar },
                                      { beatsPerMinuteKey, &beatsPerMinute },
                                      LV2_ATOM_OBJECT_QUERY_END };
    // The query fills each pointer whose key it finds in the object. A key left at 0 by a missing
    // map matches no property.
    lv2_atom_object_query (object, query);

    // Reading through numbers accepts any numeric type, so a frame sent as a Long and a speed sent
    // as a Float both come back as doubles.
    const auto read = [this] (const LV2_Atom* atom) -> std::optional<double>
    {
        if (atom == nullptr)
            return std::nullopt;

        return numbers.read (atom->type, atom->size, LV2_ATOM_BODY_CONST (atom));
    };

    // A fresh PositionInfo drops every field that an earlier Position in the same block had set.
    position = PositionInfo();
    hasPosition = true;

    // A position without a speed is the host's transport at rest.
    position.setIsPlaying (std::abs (read (speed).value_or (0.0)) > 0.0);

    // Frame 96000 at 48000 Hz gives 96000 samples and 2.0 seconds.
    if (const auto samples = read (frame))
    {
        position.setTimeInSamples ((juce::int64) *samples);
        position.setTimeInSeconds (*samples / sampleRate);
    }

    if (const auto bpm = read (beatsPerMinute))
        position.setBpm (*bpm);

    const auto unit = read (beatUnit);
    const auto perBar = read (beatsPerBar);

    // The signature needs both parts and a positive unit. Both are truncated to int, so 6 beats
    // per bar with unit 8 gives 6/8.
    if (unit && perBar && *unit > 0.0)
        position.setTimeSignature (TimeSignature { (int) *perBar, (int) *unit });

    // Beats count in the beat unit; the play head counts quarter notes.
    const double quartersPerBeat = unit && *unit > 0.0 ? 4.0 / *unit : 1.0;

    if (const auto beats = read (beat))
    {
        // Beat 6 with a beat unit of 8 gives 0.5 quarters per beat and a PPQ position of 3.
        position.setPpqPosition (*beats * quartersPerBeat);

        // The bar started beat-in-bar beats ago: beat 10 at bar beat 2 with unit 4 puts the last
        // bar start at 8 quarters.
        if (const auto beatInBar = read (barBeat))
            position.setPpqPositionOfLastBarStart ((*beats - *beatInBar) * quartersPerBeat);
    }

    // The bar count is truncated toward zero, so 3.9 bars counts as 3.
    if (const auto bars = read (bar))
        position.setBarCount ((juce::int64) *bars);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Lv2PlayHead::getPosition() const
{
    // An empty Optional tells the processor that there is no position for this block or for this
    // later part of it.
    if (! hasPosition)
        return {};

    return position;
}

} // namespace quorvel::lv2
