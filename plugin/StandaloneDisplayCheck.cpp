// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plugin/StandaloneDisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
constexpr auto applicationName = "quorvel-tranzel";

/** Keeps a library loaded for as long as it is needed and no longer. */
struct LoadedLibrary
{
    explicit LoadedLibrary (const char* soname) noexcept
        : handle (dlopen (soname, RTLD_LAZY | RTLD_LOCAL))
    {
    }
    ~LoadedLibrary()
    {
        if (handle != nullptr)
            dlclose (handle);
    }
    LoadedLibrary (const LoadedLibrary&) = delete;
    LoadedLibrary& operator= (const LoadedLibrary&) = delete;

    void* const handle;
};

std::string missingLibrary (const char* soname, const char* package)
{
    const char* const reason = dlerror();
    return std::string (applicationName) + ": cannot load the X11 library " + soname + " ("
           + (reason != nullptr ? reason : "not found") + "); install it (on Debian: sudo apt install " + package
           + ") and start the application again.";
}
} // namespace

std::string StandaloneDisplayCheck::findProblem()
{
    // The same libraries that JUCE's window system refuses to work without.
    const LoadedLibrary x11 ("libX11.so.6");
    if (x11.handle == nullptr)
        return missingLibrary ("libX11.so.6", "libx11-6");

    const LoadedLibrary xext ("libXext.so.6");
    if (xext.handle == nullptr)
        return missingLibrary ("libXext.so.6", "libxext6");

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11.handle, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11.handle, "XCloseDisplay"));
    if (openDisplay == nullptr || closeDisplay == nullptr)
        return std::string (applicationName) + ": libX11.so.6 lacks XOpenDisplay; reinstall it (on Debian: sudo apt "
               + "install --reinstall libx11-6).";

    const char* const name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return std::string (applicationName)
               + ": no X display to open its window on (DISPLAY is not set); start it from a desktop session, "
                 "or set DISPLAY to a running X server (e.g. DISPLAY=:0).";

    void* const display = openDisplay (nullptr);
    if (display == nullptr)
        return std::string (applicationName) + ": cannot open the X display \"" + name
               + "\"; check that the X server runs and allows this user to connect, or set DISPLAY to one that does.";

    closeDisplay (display);
    return {};
}

void StandaloneDisplayCheck::exitIfNoDisplay()
{
    const auto problem = findProblem();
    if (problem.empty())
        return;

    std::fprintf (stderr, "%s\n", problem.c_str());
    std::fflush (stderr);
    std::_Exit (1);
}

namespace
{
// Runs before the application object exists, so that a missing display ends the program with a reason
// instead of a crash where JUCE's window system finds no display.
[[maybe_unused]] const bool displayChecked = (StandaloneDisplayCheck::exitIfNoDisplay(), true);
} // namespace
