# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DC_COMPILER=... [-DSANITIZE=ON] [-DPKG_CONFIG=...]
#     -P install_check.cmake
#
# Installs the build into a fresh prefix, checks the installed files (the
# binaries stripped, the manual page the one the installed command's help
# makes), builds
# the minimal C host (examples/minimal_host) against the installed package
# with find_package(cssfilter), and again with the flags of cssfilter.pc,
# and runs both: they must give the same output, ending in the exported CSS.
cmake_minimum_required(VERSION 3.20)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

include(GNUInstallDirs)
set(command "")
if(WITH_COMMAND)
  set(command bin/cssfilter ${CMAKE_INSTALL_MANDIR}/man1/cssfilter.1)
endif()
foreach(installed IN ITEMS
    ${command}
    include/cssfilter.h
    ${CMAKE_INSTALL_DATAROOTDIR}/doc/cssfilter/LICENSE
    ${CMAKE_INSTALL_LIBDIR}/libcssfilter.so
    ${CMAKE_INSTALL_LIBDIR}/cmake/cssfilter/cssfilterConfig.cmake
    ${CMAKE_INSTALL_LIBDIR}/cmake/cssfilter/cssfilterConfigVersion.cmake
    ${CMAKE_INSTALL_LIBDIR}/cmake/cssfilter/cssfilterTargets.cmake
    ${CMAKE_INSTALL_LIBDIR}/pkgconfig/cssfilter.pc)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

# The installed command runs on its own, and its help makes the installed
# manual page.
if(WITH_COMMAND)
  execute_process(COMMAND ${prefix}/bin/cssfilter --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
  if(NOT version MATCHES "^cssfilter [0-9]+\\.[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "installed cssfilter --version said: ${version}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${prefix}/bin/cssfilter -DOUTPUT=${WORK_DIR}/cssfilter.1
                          -P ${SOURCE_DIR}/cmake/CssfilterManPage.cmake COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/cssfilter.1
                          ${prefix}/${CMAKE_INSTALL_MANDIR}/man1/cssfilter.1 RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the installed cssfilter.1 is not the page that the installed command's help makes")
  endif()
endif()

# `cmake --install` strips, unless the build was told not to.
if(STRIPPED AND READELF)
  file(GLOB libraries ${prefix}/${CMAKE_INSTALL_LIBDIR}/libcssfilter.so.*.*)
  foreach(binary IN LISTS libraries ITEMS ${prefix}/bin/cssfilter)
    if(EXISTS ${binary})
      execute_process(COMMAND ${READELF} --section-headers ${binary} OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
      if(sections MATCHES "\\.symtab|\\.debug_")
        message(FATAL_ERROR "installed unstripped: ${binary}")
      endif()
    endif()
  endforeach()
endif()

set(c_flags "-Wall -Wextra -Werror")
set(link_flags "")
if(SANITIZE)
  string(APPEND c_flags " -fsanitize=address,undefined -fno-omit-frame-pointer")
  set(link_flags "-fsanitize=address,undefined")
endif()

# 1. CMake: find_package(cssfilter) and cssfilter::cssfilter.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/minimal_host -B ${WORK_DIR}/host
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
                        -DCMAKE_C_FLAGS=${c_flags} -DCMAKE_EXE_LINKER_FLAGS=${link_flags}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/host OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/host/minimal_host OUTPUT_VARIABLE cmake_host_output COMMAND_ERROR_IS_FATAL ANY)
if(NOT cmake_host_output MATCHES "^filter reads host style data versions 900 to 1800\n.*WF_Export: [0-9]+ bytes of CSS\nh1 {")
  message(FATAL_ERROR "the host built with find_package said:\n${cmake_host_output}")
endif()
message(STATUS "find_package host:\n${cmake_host_output}")

# 2. pkg-config.
if(NOT PKG_CONFIG)
  message(STATUS "pkg-config not found: the cssfilter.pc check is skipped (install pkgconf)")
  return()
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/${CMAKE_INSTALL_LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs cssfilter OUTPUT_VARIABLE pc_flags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${c_flags} ${link_flags}")
execute_process(COMMAND ${C_COMPILER} ${extra_flags} ${SOURCE_DIR}/examples/minimal_host/minimal_host.c ${pc_flags}
                        -Wl,-rpath,${prefix}/${CMAKE_INSTALL_LIBDIR} -o ${WORK_DIR}/pkgconfig_host
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/pkgconfig_host OUTPUT_VARIABLE pc_host_output COMMAND_ERROR_IS_FATAL ANY)
if(NOT pc_host_output STREQUAL cmake_host_output)
  message(FATAL_ERROR "the host built with pkg-config said:\n${pc_host_output}")
endif()
