# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as a Debian package is built with: fortified C library calls,
# stack protector, format checks, read-only relocations bound at start. Taken from
# dpkg-buildflags with every hardening feature on; its -g/-O2 and path mapping are left to
# the build type.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(hardening_flags)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g$|^-O[0-9s]?$|^-ffile-prefix-map=")
    set(${kind} ${flags})
endforeach()
if(KORVEX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    # The sanitizers replace the C library calls that fortify would check; without
    # optimisation fortify cannot check them.
    list(FILTER CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
endif()
add_compile_options(${CPPFLAGS} ${CXXFLAGS})
add_link_options(${LDFLAGS})
message(STATUS "Hardening: ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS}")
