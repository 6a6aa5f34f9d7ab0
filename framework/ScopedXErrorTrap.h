// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <juce_core/juce_core.h>

struct _XDisplay;

/** Keeps the X errors of the requests made on one display while it lives away from the process's error
    handler, which in many hosts ends the process, and remembers the first. For requests on windows that
    another client may destroy at any time. Use on the message thread, with the display locked. */
class ScopedXErrorTrap final
{
public:
    explicit ScopedXErrorTrap (_XDisplay* displayToTrap);
    ~ScopedXErrorTrap();

    /** Waits for the answers to the requests made so far; the X error code of the first that failed, or 0. */
    int firstError();

    /** The X request code of the first request that failed, or 0. */
    int failedRequest() const noexcept { return request; }

private:
    friend struct XErrorRouting;

    _XDisplay* const display;
    ScopedXErrorTrap* const outer;
    unsigned long firstSerial = 0;
    int error = 0;
    int request = 0;

    JUCE_DECLARE_NON_COPYABLE (ScopedXErrorTrap)
};
