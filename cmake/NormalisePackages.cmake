# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack after it made each package (CPACK_POST_BUILD_SCRIPTS): packs the files again so that
# nothing of the moment or the machine that made them stays in the package. Every member gets the time
# SOURCE_DATE_EPOCH (the commit's time, which scripts/package.sh sets; otherwise the time the build was
# configured at), root as its owner and group, and permissions without group or other write; members
# are sorted by name, and gzip writes no name or time. dpkg-deb does the same for the Debian package.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    set(epoch "@QUORVEL_FALLBACK_EPOCH@")
endif()

set(work "${CPACK_TOPLEVEL_DIRECTORY}/normalise")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "Making the package reproducible failed: ${command}")
    endif()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/tree")

    if(package MATCHES "\\.tar\\.gz$")
        run(tar -xzf "${package}" -C "${work}/tree")
        run(chmod -R go-w "${work}/tree")
        run(tar --sort=name --mtime=@${epoch} --owner=0 --group=0 --numeric-owner --format=gnu
            -cf "${work}/package.tar" -C "${work}/tree" .)
        run(gzip -9n "${work}/package.tar")
        file(RENAME "${work}/package.tar.gz" "${package}")
    elseif(package MATCHES "\\.deb$")
        run(dpkg-deb --raw-extract "${package}" "${work}/tree")
        run(chmod -R go-w "${work}/tree")
        run("${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${epoch}"
            dpkg-deb --root-owner-group -Zxz --build "${work}/tree" "${work}/package.deb")
        file(RENAME "${work}/package.deb" "${package}")
    endif()
endforeach()

file(REMOVE_RECURSE "${work}")
