# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Keeps JUCE's assertions, and the standard assert, in a build of any type: the sanitizer stage of the
# test run uses it, so that a jassert that fails while the tests run fails them (the tests' main turns
# JUCE's "JUCE Assertion failure" log message into a failure).
#
# NDEBUG comes both from the build type's flags and from JUCE itself (NDEBUG=1 and _NDEBUG=1 in every
# configuration but Debug); the compilers read -D and -U in command-line order and CMake writes the
# definitions before the options, so the -U options below take both away again. The optimisation and
# debug-information flags of the build type stay as they are, and JUCE_DEBUG stays off, so JUCE's
# debug-only code (its leak detector among it) is not compiled in.
option(QUORVEL_ASSERTIONS "Keep JUCE's assertions and log each failed one, in any build type" OFF)

if(QUORVEL_ASSERTIONS)
    if(MSVC)
        message(FATAL_ERROR "QUORVEL_ASSERTIONS needs GCC or clang")
    endif()

    add_compile_definitions(JUCE_LOG_ASSERTIONS=1)
    add_compile_options(-UNDEBUG -U_NDEBUG)
endif()
