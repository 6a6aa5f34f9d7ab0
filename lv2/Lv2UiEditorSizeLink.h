// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2EditorSizeMessages.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/ui/ui.h>

namespace juce
{
class AudioProcessorQuorvel;
}

namespace quorvel::lv2
{

/** Keeps the UI's editor at the size that the plug-in instance keeps with the host's project: asks the
    instance for it when the UI opens, shows the size it reports, and sends it the sizes the user chooses. */
class Lv2UiEditorSizeLink final
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
    };

    /** Starts from the size the editor opened at. Nothing is sent without a map, or for a processor of
        another kind. */
    Lv2UiEditorSizeLink (juce::AudioProcessor& processor, const LV2_URID_Map* map, Host host);

    /** A host's port event: the instance's size in an atom from its notify port. An instance that has no
        size yet takes the editor's. */
    void portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);

    /** The host's idle call: the first asks the instance for its size, later ones send a size that the
        user chose since. */
    void idle();

private:
    void send (bool get, int percent);

    juce::AudioProcessorQuorvel* const sizedProcessor;
    const Lv2EditorSizeMessages messages;
    const Host host;
    // The size that the instance was last told or reported.
    int agreedSize = 0;
    bool asked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2UiEditorSizeLink)
};

} // namespace quorvel::lv2
