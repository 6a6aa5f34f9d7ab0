// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Leaves the keyboard to the host while an editor lives inside the host's window, so that the host's
    shortcuts work at once after a click in the editor; a listener on the editor and all its children.

    JUCE's X11 peer asks for the keyboard focus at every mouse press, dated with the time in its window's
    _NET_WM_USER_TIME. The X server ignores a focus request dated later than its own clock, so the editor's
    window carries a time well ahead of it, and the focus stays where the host and the window manager put it.
    Should the focus reach the editor's window all the same, or a window manager give it to the host's window
    that holds the editor while another window of the host's had it, it goes back after the press.
    Every request on the host's windows is made with X errors trapped: they may be gone at any time. */
class HostKeyboardFocus final : private juce::MouseListener
{
public:
    explicit HostKeyboardFocus (juce::Component& editorToWatch);
    ~HostKeyboardFocus() override;

    /** Hands the keyboard focus back to the host's window, as after a press. A right-click on the editor's
        own background keeps the focus for the menu it opens (JUCE closes a menu whose application loses
        the focus), and the menu then gives it back through this when it closes. */
    void ReturnToHost();

private:
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    unsigned long embeddedWindow() const;
    void dateFocusRequestsAhead (unsigned long window);
    void handFocusBack (unsigned long window) const;

    juce::Component& editor;
    // The X window that held the keyboard when the pointer came into the editor; 0 when unknown.
    unsigned long hostFocusWindow = 0;
    // The window last dated ahead, and when (juce::Time::getMillisecondCounter).
    unsigned long datedWindow = 0;
    juce::uint32 datedAtMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostKeyboardFocus)
};
