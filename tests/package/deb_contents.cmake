# cmake -DCPACK=cpack -DDPKG_DEB=dpkg-deb -DREADELF=readelf -DBUILD_DIR=... -DSOURCE_DIR=...
#       -DWORK_DIR=... -DLIBDIR=lib -DCONFIG=release [-DGROFF=groff] -P deb_contents.cmake
#
# Builds the .deb with CPack and checks it: exactly the files of
# deb_contents.txt, the package's name, version, dependencies and shlibs
# entry, a stripped library and command, and a manual page equal to the one
# the packaged command's help makes.
cmake_minimum_required(VERSION 3.20)

include(${SOURCE_DIR}/cmake/CssfilterVersion.cmake)
set(VERSION ${CSSFILTER_HEADER_VERSION})
string(REGEX REPLACE "\\..*" "" MAJOR "${VERSION}")
set(failures)
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

make_package(${BUILD_DIR} DEB ${WORK_DIR})
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs deb_count)
if(NOT deb_count EQUAL 1)
  message(FATAL_ERROR "cpack made ${deb_count} .deb files, not one: ${debs}")
endif()
get_filename_component(deb_name ${debs} NAME)
if(NOT deb_name MATCHES "^cssfilter_${VERSION}_[a-z0-9]+\\.deb$")
  list(APPEND failures "the package is named ${deb_name}, not cssfilter_${VERSION}_ARCH.deb")
endif()

# The contents list: the files and links, without the directories.
execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(contents)
foreach(line IN LISTS listing)
  if(line MATCHES " \\./(.*[^/])$")
    list(APPEND contents "${CMAKE_MATCH_1}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb_contents.txt ${WORK_DIR}/expected_contents.txt @ONLY)
file(STRINGS ${WORK_DIR}/expected_contents.txt expected)
check_contents("${contents}" "${expected}")

foreach(check IN ITEMS "Package=cssfilter" "Version=${VERSION}")
  string(REPLACE "=" ";" check "${check}")
  list(GET check 0 field)
  list(GET check 1 value)
  execute_process(COMMAND ${DPKG_DEB} --field ${debs} ${field} OUTPUT_VARIABLE got
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT got STREQUAL value)
    list(APPEND failures "the package's ${field} is \"${got}\", not \"${value}\"")
  endif()
endforeach()
execute_process(COMMAND ${DPKG_DEB} --field ${debs} Depends OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
if(NOT depends MATCHES "libc6" OR NOT depends MATCHES "libstdc\\+\\+6")
  list(APPEND failures "the package depends on \"${depends}\", without libc6 and libstdc++6")
endif()
# The shlibs entry lets packages built against the library depend on it;
# with it CPack adds the trigger that runs ldconfig.
execute_process(COMMAND ${DPKG_DEB} --info ${debs} shlibs OUTPUT_VARIABLE shlibs COMMAND_ERROR_IS_FATAL ANY)
if(NOT shlibs MATCHES "^libcssfilter ${MAJOR} cssfilter")
  list(APPEND failures "the shlibs entry is \"${shlibs}\", not \"libcssfilter ${MAJOR} cssfilter ...\"")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} --extract ${debs} ${root} COMMAND_ERROR_IS_FATAL ANY)
foreach(binary IN ITEMS usr/bin/cssfilter usr/${LIBDIR}/libcssfilter.so.${VERSION})
  if(EXISTS ${root}/${binary})
    execute_process(COMMAND ${READELF} --section-headers ${root}/${binary} OUTPUT_VARIABLE sections
                    COMMAND_ERROR_IS_FATAL ANY)
    if(sections MATCHES "\\.symtab|\\.debug_")
      list(APPEND failures "${binary} is not stripped")
    endif()
  endif()
endforeach()
check_copies(${root} "include/cssfilter.h=usr/include/cssfilter.h" "LICENSE=usr/share/doc/cssfilter/LICENSE")

# The manual page, made again from the packaged command's help.
if(EXISTS ${root}/usr/bin/cssfilter)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${root}/usr/bin/cssfilter -DOUTPUT=${WORK_DIR}/cssfilter.1
                          -P ${SOURCE_DIR}/cmake/CssfilterManPage.cmake COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/cssfilter.1
                          ${root}/usr/share/man/man1/cssfilter.1 RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND failures "usr/share/man/man1/cssfilter.1 is not the page that the command's help makes")
  endif()
  # groff reads it without a warning (with groff installed).
  if(GROFF)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${root}/usr/share/man/man1/cssfilter.1
                    ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
      list(APPEND failures "groff warns of usr/share/man/man1/cssfilter.1:\n${warnings}")
    endif()
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${deb_name}:\n  ${text}")
endif()
message(STATUS "${deb_name}: as expected")
