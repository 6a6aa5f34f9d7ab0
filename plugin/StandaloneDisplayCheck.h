// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

/** What the Standalone application needs before it opens its window: the X client libraries that JUCE
    loads at run time, and an X display to connect to. */
class StandaloneDisplayCheck final
{
public:
    /** One line that says what is missing and what to do about it, or empty when a window can open. */
    static std::string findProblem();

    /** Writes the problem, if any, to standard error and ends the process with status 1. */
    static void exitIfNoDisplay();
};
