# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the header that names the build's commit. Run at every build (cmake -P), it only
# rewrites the header when the commit changed, so nothing recompiles needlessly. Outside a git
# checkout (a source package) the commit is unknown and left empty.
execute_process(
    COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    set(commit "")
endif()
execute_process(
    COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changes
    ERROR_QUIET
    RESULT_VARIABLE result)
if(commit AND result EQUAL 0 AND NOT changes STREQUAL "")
    string(APPEND commit "-modified")
endif()
set(text "#pragma once\n\n// Generated at build time from the git checkout.\nnamespace korvex {\nconstexpr const char* kBuildCommit = \"${commit}\";\n} // namespace korvex\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
