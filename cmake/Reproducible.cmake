# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds that do not depend on where the tree or the build folder is: paths that reach the binaries
# (__FILE__ in JUCE's messages, debug information) are written relative to the source tree, as Debian's
# builds write them. With SOURCE_DATE_EPOCH set (scripts/package.sh sets it from the commit), GCC also
# takes __DATE__ and __TIME__ from it; the archives' own timestamps are fixed in cmake/Packaging.cmake.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The build folder is mapped last: the compiler applies the last map that matches, and the build
    # folder usually lies inside the source tree.
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()
