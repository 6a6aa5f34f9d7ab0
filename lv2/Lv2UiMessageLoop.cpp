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
    // A host may call from another thread than the one that created the UI, as long as it is its UI
    // thread at the time.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

#if JUCE_LINUX || JUCE_BSD
    while (dispatchNextMessageOnSystemQueue (true))
    {
    }
#endif
}

} // namespace quorvel::lv2
