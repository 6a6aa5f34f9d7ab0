// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ExpectedJuceAssertions.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
    #include <dlfcn.h>
#endif

namespace
{
/** JUCE's log during the tests: a failed JUCE assertion fails the running test and the whole run.
    Builds with JUCE_LOG_ASSERTIONS report every failed jassert here, from whichever thread it fails on. */
class AssertionFailureLogger final : public juce::Logger
{
public:
    AssertionFailureLogger() = default;

    int getNumAssertionFailures() const noexcept { return numAssertionFailures.load(); }

private:
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
        {
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
            return;
        }

        if (ExpectedJuceAssertions::areExpected())
        {
            std::fprintf (stderr, "%s (expected)\n", message.toRawUTF8());
            return;
        }

        ++numAssertionFailures;

        // Outside a test (while JUCE starts or shuts down) the count alone fails the run.
        if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << message;
        else
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }

    std::atomic<int> numAssertionFailures { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssertionFailureLogger)
};

/** JUCE sets and reads window manager properties (WM_PROTOCOLS, WM_STATE) on every window it makes,
    looking their names up only if the display knows them. A display without a window manager (the tests'
    virtual display) does not know them yet, and outside an application JUCE leaves the resulting X error
    to Xlib, which ends the process. A window manager or any toolkit defines these names; the tests define
    them before JUCE connects, so that they can put components in windows. The connection stays open for
    the run: a display forgets its names when its last client leaves. Xlib is opened at run time, as JUCE
    opens it, and stays loaded: were it unloaded at exit (JUCE closes its own handle), the caches it keeps
    for the process would show as leaks in the sanitizer build. */
class WindowManagerAtoms final
{
public:
    WindowManagerAtoms()
    {
#if JUCE_LINUX || JUCE_BSD
        xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (xlib == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (xlib, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (xlib, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr || (display = openDisplay (nullptr)) == nullptr)
            return;

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);
#endif
    }

    ~WindowManagerAtoms()
    {
#if JUCE_LINUX || JUCE_BSD
        using CloseDisplay = int (*) (void*);

        if (display != nullptr)
            if (const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (xlib, "XCloseDisplay")))
                closeDisplay (display);

#endif
    }

private:
    void* xlib = nullptr;
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WindowManagerAtoms)
};
/** Gives every test a home and a configuration folder of its own, made empty for it, so that what a test
    keeps in the user's settings (the editor's last size) reaches neither a later test nor the developer's
    own settings, and the developer's settings reach no test. */
class HomePerTest final : public testing::EmptyTestEventListener
{
public:
    HomePerTest() = default;

private:
    void OnTestStart (const testing::TestInfo&) override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quorvel-test-home", {}, false);
        home.getChildFile (".config").createDirectory();
        setVariable ("HOME", home);
        setVariable ("XDG_CONFIG_HOME", home.getChildFile (".config"));
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        home.deleteRecursively();
    }

    static void setVariable (const char* name, const juce::File& folder)
    {
#if JUCE_WINDOWS
        _putenv_s (name, folder.getFullPathName().toRawUTF8());
#else
        setenv (name, folder.getFullPathName().toRawUTF8(), 1);
#endif
    }

    juce::File home;

    JUCE_DECLARE_NON_COPYABLE (HomePerTest)
};
} // namespace

int main (int argc, char** argv)
{
    AssertionFailureLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    int result = 0;
    const WindowManagerAtoms windowManagerAtoms;

    {
        // One JUCE initialiser for the whole run, so that message-thread code, timers and graphics work.
        juce::ScopedJuceInitialiser_GUI juce;

        testing::InitGoogleTest (&argc, argv);
        // The listener list owns it from here.
        testing::UnitTest::GetInstance()->listeners().Append (new HomePerTest());
        result = RUN_ALL_TESTS();

        if (! GTEST_FLAG_GET (list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0)
        {
            std::fprintf (stderr, "No test ran: failing rather than passing an empty run.\n");
            result = 1;
        }
    }

    juce::Logger::setCurrentLogger (nullptr);

    if (logger.getNumAssertionFailures() > 0)
    {
        std::fprintf (stderr, "%d JUCE assertion(s) failed.\n", logger.getNumAssertionFailures());
        result = 1;
    }

    return result;
}
