# Compiles through ccache when it is installed and no other compiler launcher was given.
#
# The settings let a clone in any other folder reuse what an earlier clone compiled: paths under the
# source tree are hashed relative to it, the build folder is left out of the hash, and the one JUCE
# source that expands __DATE__ and __TIME__ (juce_Time.cpp, through juce_core) is cached all the same,
# so Time::getCompilationDate() tells when the object was first compiled. The cache itself stays in
# ccache's own place and size.
option(QUORVEL_CCACHE "Compile through ccache when it is installed" ON)

if(QUORVEL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
    find_program(QUORVEL_CCACHE_PROGRAM ccache)

    if(QUORVEL_CCACHE_PROGRAM)
        set(quorvel_ccache_launcher
            "${CMAKE_COMMAND}" -E env
            "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
            CCACHE_NOHASHDIR=1
            CCACHE_SLOPPINESS=time_macros
            "${QUORVEL_CCACHE_PROGRAM}")
        set(CMAKE_C_COMPILER_LAUNCHER ${quorvel_ccache_launcher})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${quorvel_ccache_launcher})
    endif()
endif()
