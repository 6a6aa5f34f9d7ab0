# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The project's warnings: JUCE's recommended set and -Wfloat-equal, which JUCE 8's set has and JUCE 7's
# lacks, so that the code gets the same warnings from either. JUCE's headers are system headers to the
# targets that use this, so that what they warn about inside JUCE's own code stays out of the build's
# warnings (JUCE 7's headers compare floats exactly in many places).
add_library(quorvel_warning_flags INTERFACE)
target_link_libraries(quorvel_warning_flags INTERFACE juce::juce_recommended_warning_flags)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(quorvel_warning_flags INTERFACE -Wfloat-equal)
endif()

get_target_property(quorvel_juce_modules_dir juce_core INTERFACE_JUCE_MODULE_PATH)
target_include_directories(quorvel_warning_flags SYSTEM INTERFACE "${quorvel_juce_modules_dir}")
