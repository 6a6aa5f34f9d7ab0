# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Compiles through ccache when it is installed and no other compiler launcher was given.
#
# The settings let a clone in any other folder reuse what an earlier clone compiled: paths under the
# source tree are hashed relative to it, the build folder is left out of the hash, and the one JUCE
# source that expands __DATE__ and __TIME__ (juce_Time.cpp, through juce_core) is cached all the same,
# so Time::getCompilationDate() tells when the object was first compiled. The cache itself stays in
# ccache's own place and size.
#
# The launcher is one small script in the build folder, not a command with arguments: JUCE 8 hands the
# launcher on to the build of its own tools, which takes a single program.
option(QUORVEL_CCACHE "Compile through ccache when it is installed" ON)

if(QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
    find_program(QUORVEL_CCACHE_PROGRAM ccache)

    if(QUORVEL_CCACHE_PROGRAM AND CMAKE_HOST_UNIX)
        set(quorvel_ccache_launcher "${CMAKE_BINARY_DIR}/ccache-launcher")
        set(QUORVEL_CCACHE_BASEDIR "${PROJECT_SOURCE_DIR}")
        file(CONFIGURE OUTPUT "${quorvel_ccache_launcher}" CONTENT [[#!/bin/sh
export CCACHE_BASEDIR='@QUORVEL_CCACHE_BASEDIR@' CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
exec '@QUORVEL_CCACHE_PROGRAM@' "$@"
]] @ONLY)
        file(CHMOD "${quorvel_ccache_launcher}"
            PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    elseif(QUORVEL_CCACHE_PROGRAM)
        set(quorvel_ccache_launcher "${QUORVEL_CCACHE_PROGRAM}")
    endif()

    if(QUORVEL_CCACHE_PROGRAM)
        set(CMAKE_C_COMPILER_LAUNCHER "${quorvel_ccache_launcher}")
        set(CMAKE_CXX_COMPILER_LAUNCHER "${quorvel_ccache_launcher}")
    endif()
endif()
