// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2UiMessageLoop.h"

#if JUCE_LINUX || JUCE_BSD
    #if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
using juce::detail::dispatchNextMessageOnSystemQueue;
    #else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
using juce::dispatchNextMessageOnSystemQueue;
    #endif
#endif

namespace quorvel::lv2
{

Lv2UiMessageLoop::Lv2UiMessageLoop()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void Lv2UiMessageLoop::dispatchPending()
{
    // JUCE's message thread is whichever thread first started JUCE in this binary, perhaps a host's thread
    // that instantiated the plug-in; while a UI is open, its host's UI thread takes that part.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

#if JUCE_LINUX || JUCE_BSD
    while (dispatchNextMessageOnSystemQueue (true))
    {
    }
#endif
}

} // namespace quorvel::lv2
