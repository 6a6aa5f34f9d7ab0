# The Linux release, made by CPack from the build's install rules (scripts/package.sh runs it):
#
# - a Debian package, quorvel-tranzel_<version>-<revision>_<arch>.deb, that installs the VST3 into
#   /usr/lib/vst3, the LV2 into /usr/lib/lv2 and the Standalone application as /usr/bin/quorvel-tranzel
#   with a desktop entry, an icon and a manual page; its dependencies are read from the binaries;
# - an archive, quorvel-tranzel-<version>-linux-<processor>.tar.gz, for other distributions: the same
#   three artefacts in one folder with the README's part for users and an install script that copies
#   them into the user's own folders and removes them again.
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
set(quorvel_manual_gz "${quorvel_packaging_build_dir}/${QUORVEL_PACKAGE_NAME}.1.gz")

add_custom_command(OUTPUT "${quorvel_changelog_gz}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${quorvel_packaging_dir}/changelog" "${quorvel_packaging_build_dir}/changelog.Debian"
    COMMAND "${QUORVEL_GZIP}" -9nf "${quorvel_packaging_build_dir}/changelog.Debian"
    DEPENDS "${quorvel_packaging_dir}/changelog"
    VERBATIM)
add_custom_command(OUTPUT "${quorvel_manual_gz}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.1" "${quorvel_packaging_build_dir}/${QUORVEL_PACKAGE_NAME}.1"
    COMMAND "${QUORVEL_GZIP}" -9nf "${quorvel_packaging_build_dir}/${QUORVEL_PACKAGE_NAME}.1"
    DEPENDS "${quorvel_packaging_dir}/${QUORVEL_PACKAGE_NAME}.1"
    VERBATIM)
add_custom_target(QuorvelPackagingFiles ALL DEPENDS "${quorvel_changelog_gz}" "${quorvel_manual_gz}")

# The archive's README is the user's part of the project's README: everything before the set-up for
# building it, which starts with the heading below.
set(quorvel_readme_end "## Set up on a fresh Debian 12 machine")
file(READ "${PROJECT_SOURCE_DIR}/README.md" quorvel_readme)
string(FIND "${quorvel_readme}" "${quorvel_readme_end}" quorvel_readme_length)
if(quorvel_readme_length LESS 0)
    message(FATAL_ERROR "README.md has no heading \"${quorvel_readme_end}\", where the release's README ends")
endif()
string(SUBSTRING "${quorvel_readme}" 0 ${quorvel_readme_length} quorvel_readme)
string(STRIP "${quorvel_readme}" quorvel_readme)
set(quorvel_release_readme "${quorvel_packaging_build_dir}/README.md")
if(EXISTS "${quorvel_release_readme}")
    file(READ "${quorvel_release_readme}" quorvel_release_readme_before)
endif()
if(NOT quorvel_release_readme_before STREQUAL "${quorvel_readme}\n")
    file(WRITE "${quorvel_release_readme}" "${quorvel_readme}\n")
endif()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")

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
    "${quorvel_release_readme}"
    DESTINATION . COMPONENT archive)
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
