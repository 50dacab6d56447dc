# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DC_COMPILER=... [-DSANITIZE=ON] [-DPKG_CONFIG=...]
#     -P install_check.cmake
#
# Installs the build into a fresh prefix and builds the records host
# (examples/records_host) against the installed package, once with
# find_package(cssfilter) and once with the flags of cssfilter.pc and
# cssfilter_records.pc, and runs both: they must give the same output, the
# records as read and the CSS that the container built from them exports.
# Then the C check of the records API is linked against the static library.
#
# A private prefix is not where the loader looks: the CMake build finds the
# libraries through the rpath CMake gives a program linked with imported
# targets, the pkg-config build through -Wl,-rpath.
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/../support/installed_package.cmake)
install_into_fresh_prefix()

include(GNUInstallDirs)
set(libdir ${prefix}/${CMAKE_INSTALL_LIBDIR})
foreach(installed IN ITEMS
    include/cssfilter_records.h
    include/cssfilter_records.hpp
    ${CMAKE_INSTALL_LIBDIR}/libcssfilter_records.so
    ${CMAKE_INSTALL_LIBDIR}/libcssfilter_records.a
    ${CMAKE_INSTALL_LIBDIR}/pkgconfig/cssfilter_records.pc)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(GLOB versioned ${libdir}/libcssfilter_records.so.*.*.*)
if(NOT versioned)
  message(FATAL_ERROR "no versioned libcssfilter_records.so.X.Y.Z installed")
endif()

host_compile_flags()
separate_arguments(extra_flags UNIX_COMMAND "${c_flags} ${link_flags}")

function(expect_records_host_output output how)
  if(NOT output MATCHES "^WF_Import: 3 style records\nstyle 1 \"h1\": paragraph, .*\nstyle 2 \"td.total\".*    attribute type 1, code 19 \\(100 bytes\\)\n      frame: .*WF_Export: [0-9]+ bytes of CSS\nh1 {")
    message(FATAL_ERROR "the records host built with ${how} said:\n${output}")
  endif()
endfunction()

# 1. CMake: find_package(cssfilter), cssfilter::cssfilter and cssfilter::records.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/records_host -B ${WORK_DIR}/host
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
                        -DCMAKE_C_FLAGS=${c_flags} -DCMAKE_EXE_LINKER_FLAGS=${link_flags}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/host OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/host/records_host OUTPUT_VARIABLE cmake_host_output COMMAND_ERROR_IS_FATAL ANY)
expect_records_host_output("${cmake_host_output}" find_package)
message(STATUS "find_package records host:\n${cmake_host_output}")

# 2. The static library, from C: with find_package (cssfilter::records_static
# brings the C++ runtime along), and by hand.
file(WRITE ${WORK_DIR}/static_host/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(static_host LANGUAGES C)
find_package(cssfilter REQUIRED)
add_executable(static_check ${SOURCE_DIR}/tests/records/c_api_check.c)
target_link_libraries(static_check PRIVATE cssfilter::records_static)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/static_host -B ${WORK_DIR}/static_host/build
                        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
                        -DCMAKE_C_FLAGS=${c_flags} -DCMAKE_EXE_LINKER_FLAGS=${link_flags}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/static_host/build OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/static_host/build/static_check COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
execute_process(COMMAND ${C_COMPILER} ${extra_flags} -I${prefix}/include -DCSSFILTER_RECORDS_STATIC
                        ${SOURCE_DIR}/tests/records/c_api_check.c ${libdir}/libcssfilter_records.a -lstdc++ -lm
                        -o ${WORK_DIR}/static_check
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/static_check OUTPUT_VARIABLE static_output COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "static library: ${static_output}")

# 3. pkg-config.
if(NOT PKG_CONFIG)
  message(STATUS "pkg-config not found: the cssfilter_records.pc check is skipped (install pkgconf)")
  return()
endif()
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs cssfilter cssfilter_records OUTPUT_VARIABLE pc_flags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
execute_process(COMMAND ${C_COMPILER} ${extra_flags} ${SOURCE_DIR}/examples/records_host/records_host.c ${pc_flags}
                        -Wl,-rpath,${libdir} -o ${WORK_DIR}/pkgconfig_host
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK_DIR}/pkgconfig_host OUTPUT_VARIABLE pc_host_output COMMAND_ERROR_IS_FATAL ANY)
if(NOT pc_host_output STREQUAL cmake_host_output)
  message(FATAL_ERROR "the records host built with pkg-config said:\n${pc_host_output}")
endif()
