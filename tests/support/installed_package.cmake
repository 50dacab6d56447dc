# What the tests that build a host against the installed package share
# (tests/cli/install_check.cmake, tests/records/install_check.cmake):
#
#   install_into_fresh_prefix()   installs BUILD_DIR into WORK_DIR/prefix,
#                                 made afresh; sets `prefix`
#   host_compile_flags()          sets `c_flags` and `link_flags` for the
#                                 host (warnings as errors, and the
#                                 sanitizers when SANITIZE is on)
cmake_minimum_required(VERSION 3.20)

macro(install_into_fresh_prefix)
  set(prefix ${WORK_DIR}/prefix)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endmacro()

macro(host_compile_flags)
  set(c_flags "-Wall -Wextra -Werror")
  set(link_flags "")
  if(SANITIZE)
    string(APPEND c_flags " -fsanitize=address,undefined -fno-omit-frame-pointer")
    set(link_flags "-fsanitize=address,undefined")
  endif()
endmacro()
