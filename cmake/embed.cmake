# Embedding files into the program as bytes, in pure CMake so both builds do it alike.
#
# tavoro_embed(TARGET NAME SOURCE) makes the header "embedded/NAME.h" in TARGET's generated folder, declaring
# `inline constexpr std::string_view tavoro::embedded::NAME` with SOURCE's exact bytes (a script's text or the
# icon). The header is rebuilt at build time whenever SOURCE changes. Run as a script (cmake -P) with
# EMBED_SOURCE, EMBED_OUTPUT and EMBED_NAME, this file writes one such header.

set(TAVORO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(tavoro_embed target name source)
  get_filename_component(source "${source}" ABSOLUTE)
  set(header "${CMAKE_CURRENT_BINARY_DIR}/generated/embedded/${name}.h")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DEMBED_SOURCE=${source}" "-DEMBED_OUTPUT=${header}" "-DEMBED_NAME=${name}"
            -P "${TAVORO_EMBED_SCRIPT}"
    DEPENDS "${source}" "${TAVORO_EMBED_SCRIPT}"
    COMMENT "Embedding ${name}"
    VERBATIM)
  # The rule runs through a target of this folder's own, so TARGET may be defined in another folder.
  add_custom_target(embed_${name} DEPENDS "${header}")
  add_dependencies(${target} embed_${name})
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}/generated")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED EMBED_SOURCE)
  file(READ "${EMBED_SOURCE}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Character literals rather than a string literal: no length limit, and every byte, NUL included, is kept.
  # Sixteen bytes a line (CMake's regular expressions have no {n}).
  set(h "[0-9a-f][0-9a-f]")
  string(REGEX REPLACE "(${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h}${h})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "(${h})" "'\\\\x\\1'," chars "${hex}")
  string(REPLACE "\n" "\n  " chars "${chars}")
  file(WRITE "${EMBED_OUTPUT}.tmp"
    "// Generated from ${EMBED_SOURCE} at build time; do not edit.\n"
    "#pragma once\n#include <string_view>\n\nnamespace tavoro::embedded {\n\n"
    "inline constexpr char ${EMBED_NAME}_bytes[] = {\n  ${chars}'\\0'};\n"
    "inline constexpr std::string_view ${EMBED_NAME}{${EMBED_NAME}_bytes, ${size}};\n\n"
    "}  // namespace tavoro::embedded\n")
  file(RENAME "${EMBED_OUTPUT}.tmp" "${EMBED_OUTPUT}")
endif()
