// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace juce
{

/** Formats numbers as the "C" locale writes them, whatever locale the host process has set:
    a host that adopts the user's locale must not turn "0.7500" into "0,7500". */
class ClassicLocale final
{
public:
    ClassicLocale() = delete;

    /** snprintf with the "C" locale's decimal point; always terminates `buffer` when `size` > 0.
        Returns what snprintf returns. */
    static int Snprintf (char* buffer, std::size_t size, const char* format, ...) noexcept
#if defined(__GNUC__)
        __attribute__ ((format (printf, 3, 4)))
#endif
        ;
};

} // namespace juce
