# cmake -DWINDRES=i686-w64-mingw32-windres -DDLL=cssfilter.dll -DSOURCE_DIR=... -P check_version_resource.cmake
#
# Reads the DLL's resources back into resource script text with windres and
# checks its VERSIONINFO, what Windows shows in the file's properties: the
# file and product version of include/cssfilter.h, in numbers and in text,
# the product and company names, and the licence notice.
cmake_minimum_required(VERSION 3.20)

include(${SOURCE_DIR}/cmake/CssfilterVersion.cmake)
set(version ${CSSFILTER_HEADER_VERSION})
string(REPLACE "." ", " numbers "${version}")

execute_process(COMMAND ${WINDRES} --input ${DLL} --input-format coff --output-format rc
                OUTPUT_VARIABLE script ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} could not read the resources of ${DLL}: ${errors}")
endif()

set(failures)
foreach(expected IN ITEMS
    "VERSIONINFO"
    "FILEVERSION ${numbers}, 0"
    "PRODUCTVERSION ${numbers}, 0"
    "BLOCK \"040904B0\""
    "VALUE \"FileVersion\", \"${version}\""
    "VALUE \"ProductVersion\", \"${version}\""
    "VALUE \"ProductName\", \"cssfilter\""
    "VALUE \"CompanyName\", \"the cssfilter developers\""
    "VALUE \"OriginalFilename\", \"cssfilter.dll\""
    "VALUE \"LegalCopyright\", \"Copyright (c) 2026 the cssfilter developers. Released under the MIT License.\""
    "VALUE \"Translation\", 0x409, 1200")
  string(FIND "${script}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "no ${expected}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${DLL}: the version resource is not that of ${version}:\n  ${text}\nThe resource:\n${script}")
endif()
message(STATUS "${DLL}: version resource of ${version}")
