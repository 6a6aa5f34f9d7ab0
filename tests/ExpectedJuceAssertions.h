// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>

/** Marks the JUCE assertions that fail while it exists as expected, for a test that knowingly hands JUCE
    what it asserts against (a host's NaN, say): the test run counts them instead of failing the test. */
class ExpectedJuceAssertions final
{
public:
    ExpectedJuceAssertions() noexcept { ++openScopes(); }
    ~ExpectedJuceAssertions() { --openScopes(); }

    ExpectedJuceAssertions (const ExpectedJuceAssertions&) = delete;
    ExpectedJuceAssertions& operator= (const ExpectedJuceAssertions&) = delete;

    static bool areExpected() noexcept { return openScopes().load() > 0; }

private:
    static std::atomic<int>& openScopes() noexcept
    {
        static std::atomic<int> count { 0 };
        return count;
    }
};
