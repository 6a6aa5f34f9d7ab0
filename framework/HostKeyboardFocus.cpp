// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// JUCE's X11 classes are declared only for files that ask for them before JUCE's first header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostKeyboardFocus.h"

#include <vector>

using namespace juce;

#if JUCE_LINUX || JUCE_BSD
namespace
{
struct TreeLinks
{
    ::Window root = 0;
    ::Window parent = 0;
    std::vector<::Window> children;
};

TreeLinks linksOf (::Display* display, ::Window window)
{
    TreeLinks links;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (X11Symbols::getInstance()->xQueryTree (display, window, &links.root, &links.parent, &children, &count) != 0
        && children != nullptr)
    {
        links.children.assign (children, children + count);
        X11Symbols::getInstance()->xFree (children);
    }

    return links;
}

/** Whether `wanted` is `top` or lies inside it, outside the branch `excluded`. Searching downwards only
    asks about windows known to exist, so a window destroyed meanwhile raises no X error. */
bool contains (::Display* display, ::Window top, ::Window wanted, ::Window excluded)
{
    if (top == excluded)
        return false;

    if (top == wanted)
        return true;

    for (auto child : linksOf (display, top).children)
        if (contains (display, child, wanted, excluded))
            return true;

    return false;
}

::Window windowOf (const Component& editor)
{
    auto* peer = editor.getPeer();
    return peer != nullptr ? (::Window) peer->getNativeHandle() : 0;
}
} // namespace
#endif

HostKeyboardFocus::HostKeyboardFocus (Component& editorToWatch)
    : editor (editorToWatch)
{
    editor.addMouseListener (this, true);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    editor.removeMouseListener (this);
}

void HostKeyboardFocus::mouseEnter (const MouseEvent&)
{
#if JUCE_LINUX || JUCE_BSD
    if (windowOf (editor) == 0)
        return;

    XWindowSystemUtilities::ScopedXLock xLock;
    ::Window focus = 0;
    int revertTo = 0;
    X11Symbols::getInstance()->xGetInputFocus (XWindowSystem::getInstance()->getDisplay(), &focus, &revertTo);
    hostFocusWindow = focus;
#endif
}

void HostKeyboardFocus::mouseDown (const MouseEvent&)
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = windowOf (editor);
    const auto* pluginEditor = dynamic_cast<const AudioProcessorEditor*> (&editor);

    // The Standalone application's window is its own, and keeps JUCE's focus handling.
    if (window == 0 || (pluginEditor != nullptr && pluginEditor->processor.wrapperType == AudioProcessor::wrapperType_Standalone))
        return;

    XWindowSystemUtilities::ScopedXLock xLock;
    auto* display = XWindowSystem::getInstance()->getDisplay();
    const auto links = linksOf (display, window);

    // A window of its own, not one inside a host's window, keeps JUCE's focus handling too.
    if (links.parent == 0 || links.parent == links.root)
        return;

    // The focus goes back where the host had it (a toolkit often keeps it on a hidden proxy window, so that
    // keys reach the host wherever the pointer is), or else to the window the host embedded the editor in.
    auto hostTop = links.parent;

    for (auto up = linksOf (display, hostTop); up.parent != 0 && up.parent != up.root; up = linksOf (display, hostTop))
        hostTop = up.parent;

    const auto target = hostFocusWindow > (unsigned long) PointerRoot && contains (display, hostTop, hostFocusWindow, window)
                            ? (::Window) hostFocusWindow
                            : links.parent;

    X11Symbols::getInstance()->xSetInputFocus (display, target, RevertToParent, CurrentTime);
#endif
}
