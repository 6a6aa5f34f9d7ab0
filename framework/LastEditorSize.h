// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The editor size that the user chose last, in any instance of a plug-in: the size at which a new
    instance's editor opens. Kept in the user's settings file for the plug-in, in the system's usual place. */
class LastEditorSize final
{
public:
    /** The size last stored for the named plug-in, or the standard size when there is none. */
    static int Load (const juce::String& pluginName);

    /** Keeps a size as the last one for the named plug-in. */
    static void Store (const juce::String& pluginName, int percent);

    /** The user's settings file of the named plug-in: on Linux in its folder under $XDG_CONFIG_HOME,
        or ~/.config without it. */
    static juce::File GetFile (const juce::String& pluginName);

    LastEditorSize() = delete;
};
