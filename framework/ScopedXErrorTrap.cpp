// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

// JUCE's X11 classes are declared only for files that ask for them before JUCE's first header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ScopedXErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace juce;

namespace
{
// Xlib keeps one error handler for the whole process: the innermost trap, and the handler the outermost
// one replaced, to which every error that no trap asked for goes on.
ScopedXErrorTrap* innermost = nullptr;
#if JUCE_LINUX || JUCE_BSD
XErrorHandler replacedHandler = nullptr;
#endif
} // namespace

#if JUCE_LINUX || JUCE_BSD

struct XErrorRouting
{
    static int handle (::Display* display, XErrorEvent* event)
    {
        for (auto* trap = innermost; trap != nullptr; trap = trap->outer)
        {
            if (trap->display == display && event->serial >= trap->firstSerial)
            {
                if (trap->error == 0)
                {
                    trap->error = event->error_code;
                    trap->request = event->request_code;
                }

                return 0;
            }
        }

        return replacedHandler != nullptr ? replacedHandler (display, event) : 0;
    }
};
#endif

ScopedXErrorTrap::ScopedXErrorTrap (_XDisplay* displayToTrap)
    : display (displayToTrap)
    , outer (innermost)
{
#if JUCE_LINUX || JUCE_BSD
    auto* x = X11Symbols::getInstance();

    // Errors of requests made before the trap still reach the handler that was there.
    x->xSync (display, False);
    firstSerial = NextRequest (display);

    if (outer == nullptr)
        replacedHandler = x->xSetErrorHandler (&XErrorRouting::handle);
#endif
    innermost = this;
}

ScopedXErrorTrap::~ScopedXErrorTrap()
{
#if JUCE_LINUX || JUCE_BSD
    auto* x = X11Symbols::getInstance();
    x->xSync (display, False);

    if (outer == nullptr)
    {
        x->xSetErrorHandler (replacedHandler);
        replacedHandler = nullptr;
    }
#endif
    innermost = outer;
}

int ScopedXErrorTrap::firstError()
{
#if JUCE_LINUX || JUCE_BSD
    X11Symbols::getInstance()->xSync (display, False);
#endif
    return error;
}
