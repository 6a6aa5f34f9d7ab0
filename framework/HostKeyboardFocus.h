// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Leaves the keyboard to the host while an editor lives inside the host's window. JUCE's X11 peer takes
    the keyboard focus at every mouse press, which silences the host's shortcuts; this listener on the
    editor and all its children hands the focus back to the host's window after each press. */
class HostKeyboardFocus final : private juce::MouseListener
{
public:
    explicit HostKeyboardFocus (juce::Component& editorToWatch);
    ~HostKeyboardFocus() override;

private:
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

    juce::Component& editor;
    // The X window that held the keyboard when the pointer came into the editor; 0 when unknown.
    unsigned long hostFocusWindow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostKeyboardFocus)
};
