// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TypedValueReader.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace juce
{

namespace
{
    // Characters that hosts and keyboards type in numbers, and what they stand for.
    struct TypedForm
    {
        const char* utf8;
        char plain;
    };

    constexpr TypedForm typedForms[] = {
        { "\xc2\xa0", ' ' },     // no-break space
        { "\xe2\x80\xaf", ' ' }, // narrow no-break space, written before units in some locales
        { "\xe2\x88\x92", '-' }, // minus sign
    };

    // Any exponent of more digits gives infinity or zero for every number a field can hold. JUCE's reader
    // keeps the exponent in an int without a limit, so a longer one is cut to this before it is handed on.
    constexpr long longestExponent = 9999;

    bool isDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    bool isLetter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    const char* skipSpaces (const char* p) noexcept
    {
        while (isSpace (*p))
            ++p;

        return p;
    }

    /** The text from `start` to its terminating zero, without spaces at either end. */
    std::string trimmed (const char* start)
    {
        start = skipSpaces (start);
        const char* end = start + std::strlen (start);

        while (end > start && isSpace (end[-1]))
            --end;

        return std::string (start, end);
    }

    char lowerAscii (char c) noexcept
    {
        return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
    }

    /** Reads a number at `p` as ReadNumberAndSuffix describes it and moves `p` past it. The number is
        rewritten in the form of the "C" locale (a '.', a bounded exponent) for JUCE's reader, which
        converts it the same whatever locale the process has set. */
    bool readDecimal (const char*& p, double& number)
    {
        const char* q = p;
        std::string plain;

        if (*q == '+' || *q == '-')
        {
            if (*q == '-')
                plain += '-';

            ++q;
        }

        bool anyDigit = false;
        bool separatorSeen = false;

        for (;; ++q)
        {
            if (isDigit (*q))
            {
                plain += *q;
                anyDigit = true;
            }
            else if ((*q == '.' || *q == ',') && ! separatorSeen && (anyDigit || isDigit (q[1])))
            {
                plain += '.';
                separatorSeen = true;
            }
            else
            {
                break;
            }
        }

        if (! anyDigit)
            return false;

        // An 'e' is an exponent only where digits follow it; otherwise it begins the suffix.
        if (*q == 'e' || *q == 'E')
        {
            const char* e = q + 1;
            const bool negative = *e == '-';

            if (*e == '+' || *e == '-')
                ++e;

            if (isDigit (*e))
            {
                long exponent = 0;

                for (; isDigit (*e); ++e)
                    exponent = std::min (exponent * 10 + (*e - '0'), longestExponent);

                plain += negative ? "e-" : "e";
                plain += std::to_string (exponent);
                q = e;
            }
        }

        auto reader = CharPointer_UTF8 (plain.c_str());
        number = CharacterFunctions::readDoubleValue (reader);
        p = q;
        return true;
    }
} // namespace

std::string TypedValueReader::Normalised (const std::string& typed)
{
    std::string plain;
    const char* p = typed.c_str();

    while (*p != 0)
    {
        const auto form = std::find_if (std::begin (typedForms), std::end (typedForms), [p] (const TypedForm& f)
                                        { return std::strncmp (p, f.utf8, std::strlen (f.utf8)) == 0; });

        if (form != std::end (typedForms))
        {
            plain += form->plain;
            p += std::strlen (form->utf8);
        }
        else
        {
            plain += *p++;
        }
    }

    return trimmed (plain.c_str());
}

bool TypedValueReader::ReadNumberAndSuffix (const std::string& text, double& number, std::string& suffix)
{
    const char* p = skipSpaces (text.c_str());
    double read = 0.0;

    if (! readDecimal (p, read))
        return false;

    number = read;
    suffix = trimmed (p);
    return true;
}

bool TypedValueReader::ReadCountedWords (const std::string& text, std::vector<CountedWord>& parts)
{
    std::vector<CountedWord> read;
    const char* p = skipSpaces (text.c_str());

    for (;;)
    {
        double count = 0.0;

        if (! readDecimal (p, count))
            return false;

        p = skipSpaces (p);
        const char* wordEnd = p;

        while (isLetter (*wordEnd))
            ++wordEnd;

        if (wordEnd == p)
            return false;

        read.push_back ({ count, std::string (p, wordEnd) });
        p = skipSpaces (wordEnd);

        if (*p == 0)
            break;

        if (*p != ',')
            return false;

        p = skipSpaces (p + 1);
    }

    parts = std::move (read);
    return true;
}

bool TypedValueReader::EqualsIgnoringCase (const std::string& a, const std::string& b) noexcept
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii (a[i]) != lowerAscii (b[i]))
            return false;

    return true;
}

} // namespace juce
