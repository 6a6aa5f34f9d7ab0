# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Link-time optimisation of the plug-in's own code in Release builds, so that the compiler can look
# from the base's per-frame loop into the effect's hook and into the parameters it reads.
#
# Only the sources under framework/ and plugin/ carry GCC's intermediate code, as fat objects; the JUCE
# modules stay ordinary objects. Every link of the shared code (the plug-in formats, the tests, the
# benchmarks) then optimises those few files together in seconds, where link-time optimisation of all
# of JUCE would take minutes per link.
option(QUORVEL_LTO "Link-time optimisation of the plug-in's own code in Release builds (GCC)" ON)

function(quorvel_enable_lto target)
    if(NOT QUORVEL_LTO OR QUORVEL_SANITIZERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()

    get_target_property(sources ${target} SOURCES)
    set(own_sources)

    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

        if(path MATCHES "^${PROJECT_SOURCE_DIR}/(framework|plugin)/[^/]+\\.cpp$")
            list(APPEND own_sources "${source}")
        endif()
    endforeach()

    # The effect's per-frame hook is a little larger than GCC inlines on its own; without the higher
    # limit the link drops its guess of the hook's target, and every frame pays an indirect call.
    set_property(SOURCE ${own_sources} APPEND PROPERTY COMPILE_OPTIONS
        "$<$<CONFIG:Release>:-flto=auto;-ffat-lto-objects;--param=max-inline-insns-auto=80>")
    target_link_options(${target} INTERFACE "$<$<CONFIG:Release>:-flto=auto>")
endfunction()
