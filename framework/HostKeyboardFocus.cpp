// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// JUCE's X11 classes are declared only for files that ask for them before JUCE's first header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostKeyboardFocus.h"

#include "ScopedXErrorTrap.h"

#include <vector>

#if JUCE_LINUX || JUCE_BSD
    #include <unistd.h>
#endif

using namespace juce;

#if JUCE_LINUX || JUCE_BSD
namespace
{
// How far ahead of the X server's clock the editor's window dates JUCE's focus requests: about 12 days.
// The server reads a 32-bit time as the nearer of its past and future, so the lead stays under half the
// clock's 49.7-day wrap; it is renewed long before it runs out.
constexpr unsigned long focusRequestLead = 1ul << 30;
constexpr uint32 renewAfterMs = 24u * 60u * 60u * 1000u;

::Display* display()
{
    return XWindowSystem::getInstance()->getDisplay();
}

void logFailure ([[maybe_unused]] const char* what, ScopedXErrorTrap& trap)
{
    if ([[maybe_unused]] const auto error = trap.firstError(); error != 0)
    {
        DBG ("HostKeyboardFocus: " << what << " failed with X error " << error << " (request " << trap.failedRequest() << ")");
    }
}

struct TreeLinks
{
    ::Window root = 0;
    ::Window parent = 0;
    std::vector<::Window> children;
};

TreeLinks linksOf (::Display* xDisplay, ::Window window)
{
    TreeLinks links;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (X11Symbols::getInstance()->xQueryTree (xDisplay, window, &links.root, &links.parent, &children, &count) != 0
        && children != nullptr)
    {
        links.children.assign (children, children + count);
        X11Symbols::getInstance()->xFree (children);
    }

    return links;
}

/** Whether `wanted` is `top` or lies inside it, outside the branch `excluded`. */
bool contains (::Display* xDisplay, ::Window top, ::Window wanted, ::Window excluded)
{
    if (top == excluded)
        return false;

    if (top == wanted)
        return true;

    for (auto child : linksOf (xDisplay, top).children)
        if (contains (xDisplay, child, wanted, excluded))
            return true;

    return false;
}

/** The process that made the top-level window holding a window, from _NET_WM_PID on the window or its
    nearest ancestor that has it; 0 when unknown. */
long ownerProcess (::Display* xDisplay, ::Window window)
{
    auto* x = X11Symbols::getInstance();
    const auto pidAtom = x->xInternAtom (xDisplay, "_NET_WM_PID", False);

    for (auto current = window; current != 0;)
    {
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (x->xGetWindowProperty (xDisplay, current, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
            && data != nullptr)
        {
            const auto pid = type == XA_CARDINAL && format == 32 && count == 1 ? *reinterpret_cast<const long*> (data) : 0;
            x->xFree (data);

            if (pid != 0)
                return pid;
        }

        const auto links = linksOf (xDisplay, current);
        current = links.parent != links.root ? links.parent : 0;
    }

    return 0;
}

/** Whether a window exists and is shown, so that it can take the keyboard. */
bool isViewable (::Display* xDisplay, ::Window window)
{
    XWindowAttributes attributes {};
    return X11Symbols::getInstance()->xGetWindowAttributes (xDisplay, window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

void setUserTime (::Display* xDisplay, ::Window window, ::Atom userTime, unsigned long time)
{
    const auto value = (long) (time & 0xffffffffu);
    X11Symbols::getInstance()->xChangeProperty (xDisplay, window, userTime, XA_CARDINAL, 32, PropModeReplace,
                                                reinterpret_cast<const unsigned char*> (&value), 1);
}

/** The X server's clock now, read from the time stamp of a change to a property of the window; 0 when
    unknown. The change's notice is taken from the queue: on a window inside a host's window, no other
    change of a property is one that JUCE acts on. */
::Time serverTime (::Display* xDisplay, ::Window window, ::Atom userTime)
{
    auto* x = X11Symbols::getInstance();
    setUserTime (xDisplay, window, userTime, CurrentTime);
    x->xSync (xDisplay, False);

    XEvent event {};

    while (x->xCheckTypedWindowEvent (xDisplay, window, PropertyNotify, &event) != 0)
        if (event.xproperty.atom == userTime)
            return event.xproperty.time;

    return CurrentTime;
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

/** The editor's own X window when it lies inside a host's window, or else 0: the Standalone application's
    window (with or without a window manager's frame) and a window of its own keep JUCE's focus handling. */
unsigned long HostKeyboardFocus::embeddedWindow() const
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();
    const auto* pluginEditor = dynamic_cast<const AudioProcessorEditor*> (&editor);

    if (peer == nullptr || (pluginEditor != nullptr && pluginEditor->processor.wrapperType == AudioProcessor::wrapperType_Standalone))
        return 0;

    const auto window = (::Window) peer->getNativeHandle();

    XWindowSystemUtilities::ScopedXLock xLock;
    ScopedXErrorTrap trap (display());
    const auto links = linksOf (display(), window);
    logFailure ("finding the editor's parent window", trap);

    return window != 0 && links.parent != 0 && links.parent != links.root ? window : 0;
#else
    return 0;
#endif
}

void HostKeyboardFocus::mouseEnter (const MouseEvent&)
{
#if JUCE_LINUX || JUCE_BSD
    const auto window = embeddedWindow();

    if (window == 0)
        return;

    XWindowSystemUtilities::ScopedXLock xLock;
    ScopedXErrorTrap trap (display());
    ::Window focus = 0;
    int revertTo = 0;
    X11Symbols::getInstance()->xGetInputFocus (display(), &focus, &revertTo);
    hostFocusWindow = focus;
    logFailure ("asking for the focus window", trap);

    dateFocusRequestsAhead (window);
#endif
}

void HostKeyboardFocus::mouseDown (const MouseEvent& event)
{
    if (event.eventComponent == &editor && event.mods.isPopupMenu())
        return;

    ReturnToHost();
}

void HostKeyboardFocus::ReturnToHost()
{
#if JUCE_LINUX || JUCE_BSD
    if (const auto window = embeddedWindow(); window != 0)
        handFocusBack (window);
#endif
}

void HostKeyboardFocus::mouseUp (const MouseEvent&)
{
    // A window manager may move the focus at the release rather than the press.
#if JUCE_LINUX || JUCE_BSD
    if (const auto window = embeddedWindow(); window != 0)
        handFocusBack (window);
#endif
}

void HostKeyboardFocus::dateFocusRequestsAhead ([[maybe_unused]] unsigned long window)
{
#if JUCE_LINUX || JUCE_BSD
    const auto nowMs = juce::Time::getMillisecondCounter();

    if (window == datedWindow && nowMs - datedAtMs < renewAfterMs)
        return;

    XWindowSystemUtilities::ScopedXLock xLock;
    auto* xDisplay = display();
    ScopedXErrorTrap trap (xDisplay);
    const auto userTime = X11Symbols::getInstance()->xInternAtom (xDisplay, "_NET_WM_USER_TIME", False);
    const auto now = serverTime (xDisplay, (::Window) window, userTime);

    // Without the server's time the requests stay undated (CurrentTime, always granted), and the focus is
    // handed back after each press instead.
    if (now == CurrentTime || trap.firstError() != 0)
    {
        logFailure ("reading the X server's time", trap);
        return;
    }

    setUserTime (xDisplay, (::Window) window, userTime, now + focusRequestLead);

    if (trap.firstError() == 0)
    {
        datedWindow = window;
        datedAtMs = nowMs;
    }

    logFailure ("dating the editor window's focus requests", trap);
#endif
}

void HostKeyboardFocus::handFocusBack ([[maybe_unused]] unsigned long window) const
{
#if JUCE_LINUX || JUCE_BSD
    XWindowSystemUtilities::ScopedXLock xLock;
    auto* xDisplay = display();
    auto* x = X11Symbols::getInstance();
    ScopedXErrorTrap trap (xDisplay);
    const auto editorWindow = (::Window) window;

    ::Window focus = 0;
    int revertTo = 0;
    x->xGetInputFocus (xDisplay, &focus, &revertTo);

    const auto parent = linksOf (xDisplay, editorWindow).parent;
    auto hostTop = parent;

    for (auto up = linksOf (xDisplay, hostTop); up.parent != 0 && up.parent != up.root; up = linksOf (xDisplay, hostTop))
        hostTop = up.parent;

    // Where the host had the keyboard: often a toolkit's hidden proxy window, so that keys reach the host
    // wherever the pointer is; or another of the host's top-level windows, when the editor has one of its own.
    const auto recorded = (::Window) hostFocusWindow;
    const auto recordedInHostTop = recorded > (::Window) PointerRoot && contains (xDisplay, hostTop, recorded, editorWindow);
    const auto recordedIsHosts = recordedInHostTop
                                 || (recorded > (::Window) PointerRoot && ! contains (xDisplay, editorWindow, recorded, 0)
                                     && ownerProcess (xDisplay, recorded) == (long) getpid());

    ::Window target = 0;

    if (focus == editorWindow || contains (xDisplay, editorWindow, focus, 0))
    {
        // JUCE's peer took the keyboard: it goes back where the host had it, or else to the host's window
        // that holds the editor.
        target = recordedIsHosts && isViewable (xDisplay, recorded) ? recorded : parent;
    }
    else if (recordedIsHosts && ! recordedInHostTop && (focus == recorded || contains (xDisplay, hostTop, focus, editorWindow)))
    {
        // The editor has a top-level window of its own and another window of the host's has the keyboard. A
        // window manager gives the keyboard to the window that holds the editor at a click, by itself or
        // through the host's toolkit, dated with the click; a host need not pass keys on from there. Setting
        // the focus now, even where it already is, makes every focus change dated earlier come too late.
        if (isViewable (xDisplay, recorded))
            target = recorded;
    }

    if (target != 0 && isViewable (xDisplay, target))
        x->xSetInputFocus (xDisplay, target, RevertToParent, CurrentTime);

    logFailure ("handing the keyboard back to the host", trap);
#endif
}
