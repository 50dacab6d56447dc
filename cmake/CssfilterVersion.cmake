# The project's version, read from the public header: the header is what a
# host compiles against, so its CSSFILTER_VERSION_* lines are the one place
# the version is written. project() takes it from here, and with it the
# library's file name and SONAME, the packages, the DLL's version resource
# and `cssfilter --version`.
#
# Sets CSSFILTER_HEADER_VERSION (MAJOR.MINOR.PATCH); stops the configure step
# when the header's string disagrees with its three numbers.
function(cssfilter_read_header_version header)
  file(STRINGS ${header} version_lines REGEX "^#define CSSFILTER_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
  foreach(part IN ITEMS MAJOR MINOR PATCH)
    if(NOT version_lines MATCHES "#define CSSFILTER_VERSION_${part} ([0-9]+)")
      message(FATAL_ERROR "${header}: no CSSFILTER_VERSION_${part}")
    endif()
    set(${part} ${CMAKE_MATCH_1})
  endforeach()
  set(version ${MAJOR}.${MINOR}.${PATCH})
  if(NOT version_lines MATCHES "#define CSSFILTER_VERSION_STRING \"([^\"]*)\"")
    message(FATAL_ERROR "${header}: no CSSFILTER_VERSION_STRING")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "${header}: CSSFILTER_VERSION_STRING \"${CMAKE_MATCH_1}\" is not ${version}, "
                        "the version its MAJOR, MINOR and PATCH lines give")
  endif()
  set(CSSFILTER_HEADER_VERSION ${version} PARENT_SCOPE)
endfunction()

cssfilter_read_header_version(${CMAKE_CURRENT_LIST_DIR}/../include/cssfilter.h)
