# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on: the stack
# protector for functions with arrays or addresses taken, checked string and memory functions
# (_FORTIFY_SOURCE, which needs optimisation, so not in Debug), format-string checks, and a read-only
# relocation table resolved at start-up (RELRO with immediate binding). Code is position independent
# (CMAKE_POSITION_INDEPENDENT_CODE) and Debian's compiler links executables as PIE by default.
#
# They apply to every build without sanitizers, not only to the packages: the test run's Release build
# is the one the packages are made from, the benchmarks measure the code users run, and a compiler
# cache shared between those builds only hits when their flags agree. Sanitizer builds leave them out:
# the sanitizers check memory themselves, and AddressSanitizer's interceptors replace the fortified calls.
option(QUORVEL_HARDENING "Build with Debian's hardening flags (stack protector, fortify, RELRO, bindnow)" ON)

if(QUORVEL_HARDENING AND NOT QUORVEL_SANITIZERS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
