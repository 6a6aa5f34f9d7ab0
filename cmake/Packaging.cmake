# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Linux release, made by CPack from the build's install rules (scripts/package.sh runs it):
#
# - a Debian package, quorvel-tranzel_<version>-<revision>_<arch>.deb, that installs the VST3 into
#   /usr/lib/vst3, the LV2 into /usr/lib/lv2 and the Standalone application as /usr/bin/quorvel-tranzel
#   with a desktop entry, AppStream metadata, icons and a manual page; its dependencies are read from the
#   binaries, and the libraries that JUCE opens at run time are added from the table below;
# - an archive, quorvel-tranzel-<version>-linux-<processor>.tar.gz, for other distributions: the same
#   three artefacts in one folder with the README, the licence and an install script that copies them
#   into the user's own folders and removes them again.
#
# Both are reproducible: made from one commit, they are the same to the byte wherever and whenever they
# are made (cmake/Reproducible.cmake for the binaries, packaging/normalise-packages.cmake for the files).
#
# The two hold different layouts, so each is one install component: `deb` and `archive`. The binaries
# of both are stripped as they are installed; the Release build has no debug information to keep.

set(QUORVEL_PACKAGE_NAME quorvel-tranzel)
get_target_property(QUORVEL_PRODUCT_NAME QuorvelTranzel JUCE_PRODUCT_NAME)
set(QUORVEL_PACKAGE_REVISION 1)
set(quorvel_packaging_dir "${PROJECT_SOURCE_DIR}/packaging")
set(quorvel_packaging_build_dir "${CMAKE_BINARY_DIR}/packaging")

set(quorvel_vst3_bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:QuorvelTranzel_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(quorvel_lv2_bundle "$<TARGET_FILE_DIR:QuorvelTranzel_LV2>")
set(quorvel_standalone "$<TARGET_FILE:QuorvelTranzel_Standalone>")

# Debian keeps manual pages and the package's changelog compressed, without a timestamp in the header.
find_program(QUORVEL_GZIP gzip REQUIRED)
set(quorvel_changelog_gz "${quorvel_packaging_build_dir}/changelog.Debian.gz")
set(quorvel_manual "${quorvel_packaging_build_dir}/${QUORVEL_PACKAGE_NAME}.1")
set(quorvel_manual_gz "${quorvel_manual}.gz")

# The package's changelog is its history, so it names each version; its latest entry must be this one.
set(QUORVEL_PACKAGE_VERSION "${PROJECT_VERSION}-${QUORVEL_PACKAGE_REVISION}")
file(STRINGS "${quorvel_packaging_dir}/changelog" quorvel_changelog_top LIMIT_COUNT 1)
if(NOT quorvel_changelog_top MATCHES "^${QUORVEL_PACKAGE_NAME} \\(${QUORVEL_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with \"${quorvel_changelog_top}\"; "
        "its first entry must be ${QUORVEL_PACKAGE_VERSION}, the version that CMakeLists.txt declares")
endif()

configure_file("${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.1.in" "${quorvel_manual}" @ONLY)

add_custom_command(OUTPUT "${quorvel_changelog_gz}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${quorvel_packaging_dir}/changelog" "${quorvel_packaging_build_dir}/changelog.Debian"
    COMMAND "${QUORVEL_GZIP}" -9nf "${quorvel_packaging_build_dir}/changelog.Debian"
    DEPENDS "${quorvel_packaging_dir}/changelog"
    VERBATIM)
add_custom_command(OUTPUT "${quorvel_manual_gz}"
    COMMAND "${QUORVEL_GZIP}" -9nkf "${quorvel_manual}"
    DEPENDS "${quorvel_manual}"
    VERBATIM)
add_custom_target(QuorvelPackagingFiles ALL DEPENDS "${quorvel_changelog_gz}" "${quorvel_manual_gz}")

# The AppStream description of the Standalone application, for software centres; its file is named by
# its id, the plug-in's bundle id.
get_target_property(QUORVEL_APPSTREAM_ID QuorvelTranzel JUCE_BUNDLE_ID)
get_target_property(QUORVEL_HOMEPAGE QuorvelTranzel JUCE_COMPANY_WEBSITE)
set(QUORVEL_METAINFO "${quorvel_packaging_build_dir}/${QUORVEL_APPSTREAM_ID}.metainfo.xml")
configure_file("${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.metainfo.xml.in" "${QUORVEL_METAINFO}" @ONLY)

# The icon theme's sizes, drawn from the scalable icon once and kept in packaging/icons/.
set(QUORVEL_ICON_SIZES 16 22 24 32 48 64 128 256)

# Strips installed binaries the way Debian's packaging does: the shared objects in the given installed
# bundles keep their dynamic symbols (a host finds the plug-in's entry points through them), the given
# executables keep nothing else. Paths are relative to the install prefix.
function(quorvel_install_strip component)
    cmake_parse_arguments(PARSE_ARGV 1 strip "" "" "BUNDLES;EXECUTABLES")
    set(code "set(quorvel_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        set(quorvel_shared_objects)
        set(quorvel_executables)\n")

    foreach(bundle IN LISTS strip_BUNDLES)
        string(APPEND code "file(GLOB_RECURSE quorvel_binaries \"\${quorvel_installed}/${bundle}/*.so\")
            list(APPEND quorvel_shared_objects \${quorvel_binaries})\n")
    endforeach()

    foreach(executable IN LISTS strip_EXECUTABLES)
        string(APPEND code "list(APPEND quorvel_executables \"\${quorvel_installed}/${executable}\")\n")
    endforeach()

    string(APPEND code "
        if(NOT quorvel_shared_objects)
            message(FATAL_ERROR \"no shared object to strip in ${strip_BUNDLES}\")
        endif()
        foreach(kind shared_objects executables)
            if(kind STREQUAL shared_objects)
                set(mode --strip-unneeded)
            else()
                set(mode --strip-all)
            endif()
            foreach(binary IN LISTS quorvel_\${kind})
                execute_process(COMMAND \"${CMAKE_STRIP}\" \${mode} --remove-section=.comment --remove-section=.note
                    \"\${binary}\" RESULT_VARIABLE stripped)
                if(NOT stripped EQUAL 0)
                    message(FATAL_ERROR \"cannot strip \${binary}\")
                endif()
            endforeach()
        endforeach()")

    install(CODE "${code}" COMPONENT ${component})
endfunction()

set(quorvel_vst3_name "${QUORVEL_PRODUCT_NAME}.vst3")
set(quorvel_lv2_name "${QUORVEL_PRODUCT_NAME}.lv2")

# The Debian package.
install(DIRECTORY "${quorvel_vst3_bundle}" DESTINATION lib/vst3 COMPONENT deb)
install(DIRECTORY "${quorvel_lv2_bundle}" DESTINATION lib/lv2 COMPONENT deb)
install(PROGRAMS "${quorvel_standalone}" DESTINATION bin RENAME ${QUORVEL_PACKAGE_NAME} COMPONENT deb)
install(FILES "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.desktop" DESTINATION share/applications COMPONENT deb)
install(FILES "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.svg" DESTINATION share/icons/hicolor/scalable/apps COMPONENT deb)
foreach(size IN LISTS QUORVEL_ICON_SIZES)
    install(FILES "${quorvel_packaging_dir}/icons/${QUORVEL_PACKAGE_NAME}-${size}.png"
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${QUORVEL_PACKAGE_NAME}.png COMPONENT deb)
endforeach()
install(FILES "${QUORVEL_METAINFO}" DESTINATION share/metainfo COMPONENT deb)
install(FILES "${quorvel_manual_gz}" DESTINATION share/man/man1 COMPONENT deb)
install(FILES "${quorvel_packaging_dir}/copyright" "${quorvel_changelog_gz}"
    DESTINATION share/doc/${QUORVEL_PACKAGE_NAME} COMPONENT deb)
quorvel_install_strip(deb
    BUNDLES "lib/vst3/${quorvel_vst3_name}" "lib/lv2/${quorvel_lv2_name}"
    EXECUTABLES "bin/${QUORVEL_PACKAGE_NAME}")

# The archive: one folder, installed by its own script.
install(DIRECTORY "${quorvel_vst3_bundle}" "${quorvel_lv2_bundle}" DESTINATION . COMPONENT archive)
install(PROGRAMS "${quorvel_standalone}" DESTINATION . RENAME ${QUORVEL_PACKAGE_NAME} COMPONENT archive)
install(PROGRAMS "${quorvel_packaging_dir}/install-release.sh" DESTINATION . RENAME install.sh COMPONENT archive)
install(FILES
    "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.desktop"
    "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.svg"
    "${quorvel_packaging_dir}/copyright"
    "${PROJECT_SOURCE_DIR}/README.md"
    "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
    DESTINATION . COMPONENT archive)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSES/GPL-3.0-or-later.txt" DESTINATION . RENAME LICENSE COMPONENT archive)
install(FILES "${PROJECT_SOURCE_DIR}/docs/editor.png" DESTINATION docs COMPONENT archive)
quorvel_install_strip(archive
    BUNDLES "${quorvel_vst3_name}" "${quorvel_lv2_name}"
    EXECUTABLES "${QUORVEL_PACKAGE_NAME}")

set(CPACK_PACKAGE_NAME ${QUORVEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "stereo mode switcher: mid/side and sample deltas (VST3, LV2, Standalone)")
set(CPACK_PACKAGE_CONTACT "Quorvel <packages@quorvel.example>")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES OFF)
set(CPACK_THREADS 0)

set(CPACK_DEBIAN_PACKAGE_NAME ${QUORVEL_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVEL_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quorvel.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# dpkg-shlibdeps reads only the libraries that the binaries link. JUCE opens these with dlopen, so they
# are written down here, each with the package that has it in Debian and why the package needs it, not
# at all, or only for what the Standalone application can do (tests/package checks that the binaries
# open no library this table lacks, and installs the package where nothing else is):
#   soname             package                                            relation    why
set(QUORVEL_OPENED_LIBRARIES
    # JUCE's window system works with neither missing: no editor, no Standalone window.
    "libX11.so.6       libx11-6                                           depends"
    "libXext.so.6      libxext6                                           depends"
    # The monitors' sizes and scales; without it JUCE falls back to Xinerama or to one screen.
    "libXrandr.so.2    libxrandr2                                         recommends"
    # Only the fallback for a display without Xrandr, which libxrandr2 above provides.
    "libXinerama.so.1  libxinerama1                                       none"
    # Only for cursors made from pictures, which the editor never sets.
    "libXcursor.so.1   libxcursor1                                        none"
    # Only to pause the screen saver, which the plug-in never asks for.
    "libXss.so.1       libxss1                                            none"
    # The Standalone application's JACK device type, from JACK 2, JACK 1 or PipeWire; without it the
    # application offers ALSA alone. The plug-ins never open it.
    "libjack.so.0      libjack-jackd2-0|libjack-0.125|pipewire-jack      recommends"
    "libjack.so        libjack-jackd2-0|libjack-0.125|pipewire-jack      recommends")

set(quorvel_opened_depends)
set(quorvel_opened_recommends)
set(QUORVEL_OPENED_SONAMES)
foreach(entry IN LISTS QUORVEL_OPENED_LIBRARIES)
    string(REGEX REPLACE " +" ";" entry "${entry}")
    list(GET entry 0 soname)
    list(GET entry 1 package)
    list(GET entry 2 relation)
    string(REPLACE "|" " | " package "${package}")
    list(APPEND QUORVEL_OPENED_SONAMES "${soname}")
    if(relation STREQUAL "depends")
        list(APPEND quorvel_opened_depends "${package}")
    elseif(relation STREQUAL "recommends")
        list(APPEND quorvel_opened_recommends "${package}")
    endif()
endforeach()
list(REMOVE_DUPLICATES quorvel_opened_depends)
list(REMOVE_DUPLICATES quorvel_opened_recommends)
list(JOIN quorvel_opened_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN quorvel_opened_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvel Tranzel is a stereo utility effect for mixing and mastering. Four
switches in two pairs turn left/right into sum and difference and back
(To Mid-Side, From Mid-Side), and turn a signal into the differences between
successive samples and back into their running sum (To Sample Delta, From
Sample Delta), with a soft clamp and a DC remover on the sum.
.
This package holds the effect as a VST3 plug-in, as an LV2 plug-in, and as a
stand-alone application with a window of its own.")

set(CPACK_ARCHIVE_FILE_NAME "${QUORVEL_PACKAGE_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")

# Every package is packed again with fixed times, owners and order. Without SOURCE_DATE_EPOCH the time is
# that of the commit the build was configured from.
find_package(Git QUIET)
set(QUORVEL_FALLBACK_EPOCH 0)
if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE quorvel_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE quorvel_git_status ERROR_QUIET)
    if(quorvel_git_status EQUAL 0 AND quorvel_commit_time MATCHES "^[0-9]+$")
        set(QUORVEL_FALLBACK_EPOCH "${quorvel_commit_time}")
    endif()
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/NormalisePackages.cmake" "${quorvel_packaging_build_dir}/NormalisePackages.cmake" @ONLY)
set(CPACK_POST_BUILD_SCRIPTS "${quorvel_packaging_build_dir}/NormalisePackages.cmake")

# Each generator takes its own component and its own install prefix.
set(CPACK_PROJECT_CONFIG_FILE "${quorvel_packaging_build_dir}/CPackProjectConfig.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL deb)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
    set(CPACK_COMPONENTS_ALL archive)
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_ARCHIVE_FILE_NAME}")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
]])

include(CPack)
