# What the package tests share (deb_contents.cmake, zip_contents.cmake):
# making a package with CPack, comparing a contents list, comparing packaged
# copies with their sources, and running another check script. Each check
# appends what is wrong to the caller's `failures`.

# Runs CPack with GENERATOR on the build tree BUILD_DIR into a fresh WORK_DIR.
function(make_package build_dir generator work_dir)
  file(REMOVE_RECURSE ${work_dir})
  execute_process(COMMAND ${CPACK} --config ${build_dir}/CPackConfig.cmake -G ${generator} -B ${work_dir}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G ${generator} failed:\n${output}")
  endif()
endfunction()

# The package's contents (a list) against the expected list, in any order.
function(check_contents contents expected)
  list(SORT contents)
  list(SORT expected)
  if(NOT contents STREQUAL expected)
    list(JOIN contents "\n    " got)
    list(JOIN expected "\n    " wanted)
    list(APPEND failures "the package holds\n    ${got}\n  and should hold\n    ${wanted}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Each pair "SOURCE=PACKAGED": the file PACKAGED below ROOT is the source
# tree's SOURCE, byte for byte (a missing one is the contents list's to say).
function(check_copies root)
  foreach(copy IN LISTS ARGN)
    string(REPLACE "=" ";" copy "${copy}")
    list(GET copy 0 source)
    list(GET copy 1 packaged)
    if(EXISTS ${root}/${packaged})
      file(SHA256 ${SOURCE_DIR}/${source} source_hash)
      file(SHA256 ${root}/${packaged} packaged_hash)
      if(NOT source_hash STREQUAL packaged_hash)
        list(APPEND failures "${packaged} is not ${source}")
      endif()
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Runs the check script SCRIPT with the -D arguments that follow.
function(run_check what script)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${script}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failures "${what}: ${output}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()
