# cmake -DCPACK=cpack -DWIN32_BUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DOBJDUMP=... -DWINDRES=...
#       -P zip_contents.cmake
#
# Builds the Windows DLL's .zip with CPack in the cross build's tree and
# checks it: one folder cssfilter-VERSION-win32 holding exactly the DLL, its
# header, LICENSE.txt and README.txt; the DLL stripped, still exporting
# exactly the three functions and carrying the version resource.
cmake_minimum_required(VERSION 3.20)

include(${SOURCE_DIR}/cmake/CssfilterVersion.cmake)
set(version ${CSSFILTER_HEADER_VERSION})
set(folder cssfilter-${version}-win32)
set(failures)
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

make_package(${WIN32_BUILD_DIR} ZIP ${WORK_DIR})
set(zip ${WORK_DIR}/${folder}.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${folder}.zip")
endif()

set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE contents LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
check_contents("${contents}" "${folder}/LICENSE.txt;${folder}/README.txt;${folder}/cssfilter.dll;${folder}/cssfilter.h")

set(dll ${root}/${folder}/cssfilter.dll)
if(EXISTS ${dll})
  execute_process(COMMAND ${OBJDUMP} -f ${dll} OUTPUT_VARIABLE header COMMAND_ERROR_IS_FATAL ANY)
  if(header MATCHES "HAS_SYMS|HAS_DEBUG")
    list(APPEND failures "cssfilter.dll is not stripped")
  endif()
  set(windows_tests ${SOURCE_DIR}/tests/windows)
  foreach(check IN ITEMS exports imports)
    run_check("the packaged DLL's ${check}" ${windows_tests}/check_dll_tables.cmake
              -DOBJDUMP=${OBJDUMP} -DDLL=${dll} -DCHECK=${check})
  endforeach()
  run_check("the packaged DLL's version resource" ${windows_tests}/check_version_resource.cmake
            -DWINDRES=${WINDRES} -DDLL=${dll} -DSOURCE_DIR=${SOURCE_DIR})
endif()
check_copies(${root}/${folder} "include/cssfilter.h=cssfilter.h" "LICENSE=LICENSE.txt")
if(EXISTS ${root}/${folder}/README.txt)
  # file(READ) would drop the CRs: the bytes are compared in hexadecimal.
  set(first_line "cssfilter ${version} for 32-bit Windows")
  string(LENGTH "${first_line}" length)
  math(EXPR length "${length} + 2")
  file(READ ${root}/${folder}/README.txt readme HEX LIMIT ${length})
  string(HEX "${first_line}" expected_hex)
  if(NOT readme STREQUAL "${expected_hex}0d0a")
    list(APPEND failures "README.txt does not begin with \"cssfilter ${version} for 32-bit Windows\" and CR LF")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${folder}.zip:\n  ${text}")
endif()
message(STATUS "${folder}.zip: as expected")
