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

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} --config ${WIN32_BUILD_DIR}/CPackConfig.cmake -G ZIP -B ${WORK_DIR}
                OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${cpack_output}")
endif()
set(zip ${WORK_DIR}/${folder}.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${folder}.zip:\n${cpack_output}")
endif()

set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE contents LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT contents)
set(expected ${folder}/LICENSE.txt ${folder}/README.txt ${folder}/cssfilter.dll ${folder}/cssfilter.h)
if(NOT contents STREQUAL expected)
  list(JOIN contents "\n    " got)
  list(JOIN expected "\n    " wanted)
  list(APPEND failures "the archive holds\n    ${got}\n  and should hold\n    ${wanted}")
endif()

set(dll ${root}/${folder}/cssfilter.dll)
if(EXISTS ${dll})
  execute_process(COMMAND ${OBJDUMP} -f ${dll} OUTPUT_VARIABLE header COMMAND_ERROR_IS_FATAL ANY)
  if(header MATCHES "HAS_SYMS|HAS_DEBUG")
    list(APPEND failures "cssfilter.dll is not stripped")
  endif()
  foreach(check IN ITEMS exports imports)
    execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DDLL=${dll} -DCHECK=${check}
                            -P ${SOURCE_DIR}/tests/windows/check_dll_tables.cmake
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      list(APPEND failures "the packaged DLL's ${check}: ${output}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DWINDRES=${WINDRES} -DDLL=${dll} -DSOURCE_DIR=${SOURCE_DIR}
                          -P ${SOURCE_DIR}/tests/windows/check_version_resource.cmake
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failures "the packaged DLL's version resource: ${output}")
  endif()
endif()
foreach(copy IN ITEMS "include/cssfilter.h=cssfilter.h" "LICENSE=LICENSE.txt")
  string(REPLACE "=" ";" copy "${copy}")
  list(GET copy 0 source)
  list(GET copy 1 packaged)
  if(EXISTS ${root}/${folder}/${packaged})
    file(SHA256 ${SOURCE_DIR}/${source} source_hash)
    file(SHA256 ${root}/${folder}/${packaged} packaged_hash)
    if(NOT source_hash STREQUAL packaged_hash)
      list(APPEND failures "${packaged} is not ${source}")
    endif()
  endif()
endforeach()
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
