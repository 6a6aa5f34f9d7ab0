// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassicLocale.h"

#include <cstdarg>
#include <cstdio>
#include <locale.h>

#if defined(__APPLE__)
    #include <xlocale.h>
#endif

namespace juce
{

namespace
{
#if defined(_WIN32)
    _locale_t classicLocale() noexcept
    {
        static const _locale_t locale = _create_locale (LC_ALL, "C");
        return locale;
    }
#else
    locale_t classicLocale() noexcept
    {
        static const locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
        return locale;
    }
#endif
} // namespace

int ClassicLocale::Snprintf (char* buffer, std::size_t size, const char* format, ...) noexcept
{
    va_list args;
    va_start (args, format);

#if defined(_WIN32)
    // The truncating form returns -1 for a text that does not fit, so the length is counted apart, as
    // snprintf reports it, and the text is then cut to the buffer.
    va_list counting;
    va_copy (counting, args);
    const int written = _vscprintf_l (format, classicLocale(), counting);
    va_end (counting);

    if (size > 0 && written >= 0)
        _vsnprintf_s_l (buffer, size, _TRUNCATE, format, classicLocale(), args);
#elif defined(__APPLE__)
    const int written = vsnprintf_l (buffer, size, classicLocale(), format, args);
#else
    // Only this thread's locale changes, and only for the one call.
    const locale_t previous = uselocale (classicLocale());
    const int written = std::vsnprintf (buffer, size, format, args);
    uselocale (previous);
#endif

    va_end (args);

    if (size > 0 && written < 0)
        buffer[0] = '\0';

    return written;
}

} // namespace juce
