// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_events/juce_events.h>

namespace quorvel::lv2
{

/** JUCE's message loop run from the host's UI thread: a plug-in UI owns no loop of its own, so the
    host's idle calls deliver JUCE's messages, timers and window-system events. */
class Lv2UiMessageLoop final
{
public:
    /** Makes the calling thread, the host's UI thread, JUCE's message thread. */
    Lv2UiMessageLoop();

    /** Delivers everything pending, without waiting for more. */
    void dispatchPending();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2UiMessageLoop)
};

} // namespace quorvel::lv2
