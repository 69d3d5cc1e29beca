# qv_embed_version_info(<target> LANGUAGE <4 hex digits> CODEPAGE <4 hex digits>
#                       STRINGS <name> <value> [<name> <value> ...])
#
# Embeds version data in an executable as the ELF section ".qv_version", which
# platform/VersionInfo reads back: the translation under "\VarFileInfo\Translation" and each
# string under "\StringFileInfo\<language><code page>\<name>".
function(qv_embed_version_info target)
  # Parsed from ARGV so that empty values are kept.
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LANGUAGE;CODEPAGE" "STRINGS")
  foreach(part LANGUAGE CODEPAGE)
    if(NOT ARG_${part} MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
      message(FATAL_ERROR "qv_embed_version_info: ${part} must be 4 hexadecimal digits")
    endif()
  endforeach()
  list(LENGTH ARG_STRINGS count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "qv_embed_version_info: STRINGS takes names and values in pairs")
  endif()

  string(TOLOWER "${ARG_LANGUAGE}${ARG_CODEPAGE}" translation)
  # Each text is its own literal and each NUL its own "\0", so no escape runs into the next text.
  set(entries "    \"\\\\VarFileInfo\\\\Translation\" \"\\0\" \"${translation}\" \"\\0\"\n")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR v "${i} + 1")
    list(GET ARG_STRINGS ${i} name)
    list(GET ARG_STRINGS ${v} value)
    foreach(text name value)
      string(REPLACE "\\" "\\\\" ${text} "${${text}}")
      string(REPLACE "\"" "\\\"" ${text} "${${text}}")
    endforeach()
    string(APPEND entries
           "    \"\\\\StringFileInfo\\\\${translation}\\\\${name}\" \"\\0\" \"${value}\" \"\\0\"\n")
  endforeach()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_info.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Version data of ${target}, written by qv_embed_version_info(); read by platform/VersionInfo.
__attribute__((section(\".qv_version\"), used)) static const char qvVersionInfo[] =
@entries@;
" @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
