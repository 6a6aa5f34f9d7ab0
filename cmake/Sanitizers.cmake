# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Applies QUORVEL_SANITIZERS to every target of the build, JUCE's modules included, so that
# instrumented and uninstrumented code never mix in one binary.
if(QUORVEL_SANITIZERS)
    # -O1 keeps sanitizer builds quick to compile and their reports close to the source;
    # line tables give symbolised stack traces without the cost of full debug information.
    add_compile_options(-fsanitize=${QUORVEL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all
                        -O1 -gline-tables-only)
    add_link_options(-fsanitize=${QUORVEL_SANITIZERS})
endif()

if(QUORVEL_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUORVEL_BUILD_FUZZERS needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++")
    endif()

    # libFuzzer's coverage in every object; only the fuzz targets link its main, so the unit tests
    # of the same build still link and run (the sanitizer runtime supplies the coverage callbacks).
    add_compile_options(-fsanitize=fuzzer-no-link)

    if(NOT QUORVEL_SANITIZERS)
        add_link_options(-fsanitize=fuzzer-no-link)
    endif()
endif()
