// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Before Xlib's macros (None, Bool), which the test framework's own names would meet.
#include <gtest/gtest.h>

// JUCE's X11 classes are declared only for files that ask for them before JUCE's first header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "GuiTestHelpers.h"
#include "framework/HostKeyboardFocus.h"
#include "framework/ScopedXErrorTrap.h"

#if JUCE_LINUX || JUCE_BSD
    #include <X11/Xatom.h>
    #include <X11/Xproto.h>
    #include <unistd.h>
#endif

#if JUCE_LINUX || JUCE_BSD
namespace
{
using juce::X11Symbols;

/** Counts the X errors that reach the process's error handler, where a host's handler may end the
    process (as Xlib's own does); installed for the life of a test. */
class ProcessErrorHandler final
{
public:
    ProcessErrorHandler()
        : replaced ((juce::XWindowSystem::getInstance(), X11Symbols::getInstance()->xSetErrorHandler (&count)))
    {
        errors = 0;
    }
    ~ProcessErrorHandler() { X11Symbols::getInstance()->xSetErrorHandler (replaced); }

    static inline int errors = 0;

private:
    static int count (::Display*, XErrorEvent*)
    {
        ++errors;
        return 0;
    }

    XErrorHandler replaced;

    JUCE_DECLARE_NON_COPYABLE (ProcessErrorHandler)
};

/** A host as another X client: a top-level window, and in it a 1 x 1 child that holds the keyboard, as a
    toolkit keeps it on a focus proxy. The host sees every focus change of the proxy. */
class HostWindows final
{
public:
    HostWindows()
    {
        // JUCE loads Xlib's functions when it first connects to the display.
        juce::XWindowSystem::getInstance();
        auto* x = X11Symbols::getInstance();
        display = x->xOpenDisplay (nullptr);

        if (display == nullptr)
            return;

        top = makeWindow (x->xDefaultRootWindow (display), 400, 300);
        proxy = makeWindow (top, 1, 1);
        x->xSelectInput (display, proxy, FocusChangeMask);
        x->xSetInputFocus (display, proxy, RevertToParent, CurrentTime);
        x->xSync (display, False);
        lostFocus();
    }

    ~HostWindows()
    {
        if (display != nullptr)
            X11Symbols::getInstance()->xCloseDisplay (display);
    }

    ::Window focus() const
    {
        ::Window window = 0;
        int revertTo = 0;
        X11Symbols::getInstance()->xGetInputFocus (display, &window, &revertTo);
        return window;
    }

    void giveFocus (::Window window) const
    {
        X11Symbols::getInstance()->xSetInputFocus (display, window, RevertToParent, CurrentTime);
        X11Symbols::getInstance()->xSync (display, False);
    }

    /** Whether the proxy has lost the keyboard since last asked, even for a moment. */
    bool lostFocus() const
    {
        auto* x = X11Symbols::getInstance();
        x->xSync (display, False);
        XEvent event {};
        auto lost = false;

        while (x->xCheckTypedWindowEvent (display, proxy, FocusOut, &event) != 0)
            lost = lost || event.xfocus.mode == NotifyNormal;

        return lost;
    }

    ::Display* display = nullptr;
    ::Window top = 0;
    ::Window proxy = 0;

private:
    ::Window makeWindow (::Window parent, unsigned int width, unsigned int height) const
    {
        auto* x = X11Symbols::getInstance();
        XSetWindowAttributes attributes {};
        const auto window = x->xCreateWindow (display, parent, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                                              nullptr, 0, &attributes);
        x->xMapWindow (display, window);
        return window;
    }

    JUCE_DECLARE_NON_COPYABLE (HostWindows)
};

bool isViewable (::Window window)
{
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    XWindowAttributes attributes {};
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    return X11Symbols::getInstance()->xGetWindowAttributes (display, window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

/** An editor embedded in the host's window, driven by mouse events as JUCE's X11 peer delivers them. */
class HostKeyboardFocusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.display, nullptr) << "no X display";
        editor.setSize (200, 100);
        editor.addToDesktop (0, (void*) host.top);
        editor.setVisible (true);
        ASSERT_NE (editor.getPeer(), nullptr);
        window = (::Window) editor.getPeer()->getNativeHandle();
        ASSERT_TRUE (GuiTestHelpers::dispatchMessagesUntil ([this]
                                                            { return isViewable (window); }));
        ASSERT_FALSE (host.lostFocus());
    }

    void TearDown() override
    {
        editor.removeFromDesktop();
    }

    void mouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        editor.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            juce::Time::currentTimeMillis());
    }

    void enter() { mouse ({ 50.0f, 50.0f }, {}); }

    /** JUCE's peer brings its window to the front, asking for the keyboard, and then passes the press on. */
    void press()
    {
        editor.getPeer()->toFront (true);
        mouse ({ 50.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier);
    }

    void release() { mouse ({ 50.0f, 50.0f }, {}); }

    HostWindows host;
    ProcessErrorHandler processErrors;
    juce::Component editor;
    HostKeyboardFocus hostKeyboardFocus { editor };
    ::Window window = 0;
};

TEST_F (HostKeyboardFocusTest, ClicksNeverTakeTheKeyboardFromTheHost)
{
    enter();

    for (int click = 0; click < 2; ++click)
    {
        press();
        release();
        EXPECT_EQ (host.focus(), host.proxy) << "click " << click;
        EXPECT_FALSE (host.lostFocus()) << "click " << click;
    }

    EXPECT_EQ (processErrors.errors, 0);
}

TEST_F (HostKeyboardFocusTest, TheKeyboardGoesBackWhereTheHostHadIt)
{
    // Should the editor's window get the keyboard after all, the press hands it back to the host's proxy.
    enter();
    host.giveFocus (window);
    press();
    release();
    EXPECT_EQ (host.focus(), host.proxy);
    EXPECT_EQ (processErrors.errors, 0);
}

TEST_F (HostKeyboardFocusTest, AHostWindowGoneBeforeTheHandBackEndsNothing)
{
    // The window that held the keyboard is destroyed, or hidden, between the pointer's entry and the press:
    // the keyboard goes to the window the editor is embedded in, and no X error reaches the process.
    for (const auto destroyed : { false, true })
    {
        HostWindows otherHost;
        ASSERT_NE (otherHost.display, nullptr);
        auto* x = X11Symbols::getInstance();
        editor.removeFromDesktop();
        editor.addToDesktop (0, (void*) otherHost.top);
        editor.setVisible (true);
        window = (::Window) editor.getPeer()->getNativeHandle();
        ASSERT_TRUE (GuiTestHelpers::dispatchMessagesUntil ([this]
                                                            { return isViewable (window); }));

        enter();
        otherHost.giveFocus (window);

        if (destroyed)
            x->xDestroyWindow (otherHost.display, otherHost.proxy);
        else
            x->xUnmapWindow (otherHost.display, otherHost.proxy);

        x->xSync (otherHost.display, False);
        press();
        release();

        EXPECT_EQ (otherHost.focus(), otherHost.top) << (destroyed ? "destroyed" : "hidden");
        EXPECT_EQ (processErrors.errors, 0) << (destroyed ? "destroyed" : "hidden");

        // The editor leaves before its host's window closes, as it does in a host.
        editor.removeFromDesktop();
    }
}

TEST_F (HostKeyboardFocusTest, AWindowManagersFocusGoesBackToTheHostsOtherWindow)
{
    // The host's main window has the keyboard and the editor has a top-level window of its own. A window
    // manager gives the keyboard to the editor's window at the click: it goes back to the main window when
    // that is the host's (made by this process), and stays where it is otherwise.
    auto* x = X11Symbols::getInstance();
    const auto pidAtom = x->xInternAtom (host.display, "_NET_WM_PID", False);

    for (const auto mainIsHosts : { true, false })
    {
        HostWindows mainWindow;
        ASSERT_NE (mainWindow.display, nullptr);
        const long pid = mainIsHosts ? (long) getpid() : (long) getpid() + 1;
        x->xChangeProperty (mainWindow.display, mainWindow.top, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*> (&pid), 1);
        mainWindow.giveFocus (mainWindow.proxy);

        enter();
        host.giveFocus (host.top);
        press();
        release();

        EXPECT_EQ (host.focus(), mainIsHosts ? mainWindow.proxy : host.top) << (mainIsHosts ? "host's" : "another process's");
        EXPECT_EQ (processErrors.errors, 0);
    }
}

TEST (ScopedXErrorTrap, KeepsTheErrorsOfItsRequestsFromTheProcess)
{
    ProcessErrorHandler processErrors;
    HostWindows host;
    ASSERT_NE (host.display, nullptr);
    auto* x = X11Symbols::getInstance();
    const auto gone = host.proxy;
    x->xDestroyWindow (host.display, gone);
    x->xSync (host.display, False);

    XWindowAttributes attributes {};
    {
        ScopedXErrorTrap outer (host.display);
        {
            ScopedXErrorTrap inner (host.display);
            EXPECT_EQ (inner.firstError(), 0);
            x->xGetWindowAttributes (host.display, gone, &attributes);
            EXPECT_EQ (inner.firstError(), BadWindow);
            EXPECT_EQ (inner.failedRequest(), X_GetWindowAttributes);
        }

        x->xMapWindow (host.display, gone);
        EXPECT_EQ (outer.firstError(), BadWindow);
        EXPECT_EQ (outer.failedRequest(), X_MapWindow);
    }

    EXPECT_EQ (processErrors.errors, 0);

    // Once the traps are gone, errors reach the process's handler again.
    x->xMapWindow (host.display, gone);
    x->xSync (host.display, False);
    EXPECT_EQ (processErrors.errors, 1);
}
} // namespace
#endif
