# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Links a test, benchmark or fuzz target against the plug-in's shared code: the one static library
# that holds the framework, the effect and the JUCE modules. Only the library is linked; its include
# directories and definitions are copied, so JUCE's module sources are not compiled a second time.
function(quorvel_link_core target)
    target_link_libraries(${target} PRIVATE QuorvelTranzel)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:QuorvelTranzel,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:QuorvelTranzel,COMPILE_DEFINITIONS>)
endfunction()
