# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for JUCE's own module sources as this build compiles them.

# The given JUCE modules and every JUCE module they need, directly or through others.
function(quorvel_juce_modules_with_dependencies out_var)
    set(found ${ARGN})
    set(pending ${ARGN})

    while(pending)
        list(POP_FRONT pending current)
        get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)

        foreach(link IN LISTS links)
            string(REGEX REPLACE "^juce::" "" name "${link}")

            if(TARGET ${name} AND NOT name IN_LIST found)
                get_target_property(module_path ${name} INTERFACE_JUCE_MODULE_PATH)

                if(module_path)
                    list(APPEND found ${name})
                    list(APPEND pending ${name})
                endif()
            endif()
        endforeach()
    endwhile()

    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Compiles JUCE's module sources without warnings in every directory of the build, so that the build's
# warnings are all about the project's own code, which keeps every warning. Call it once, after the
# last add_subdirectory.
function(quorvel_quiet_juce_sources)
    if(JUCE_MODULES_DIR)
        set(modules_dir "${JUCE_MODULES_DIR}")
    else()
        get_target_property(modules_dir juce_core INTERFACE_JUCE_MODULE_PATH)
    endif()

    file(GLOB_RECURSE juce_sources LIST_DIRECTORIES FALSE
        "${modules_dir}/*.c" "${modules_dir}/*.cpp" "${modules_dir}/*.mm")

    set(directories "${PROJECT_SOURCE_DIR}")
    set(pending "${PROJECT_SOURCE_DIR}")

    while(pending)
        list(POP_FRONT pending current)
        get_directory_property(children DIRECTORY "${current}" SUBDIRECTORIES)
        list(APPEND directories ${children})
        list(APPEND pending ${children})
    endwhile()

    if(MSVC)
        set(quiet /w)
    else()
        set(quiet -w)
    endif()

    set_property(SOURCE ${juce_sources} DIRECTORY ${directories} APPEND PROPERTY COMPILE_OPTIONS ${quiet})
endfunction()
