# The Windows DLL under Wine must give the bytes of the Linux build: both
# write the transcript of the conformance cases, the pointer probes and the
# corpus (conformance/transcript.h), one line per run with result codes and
# digests of every output, and the two transcripts must be equal.
#
#   cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -DHOST=... -DREFERENCE=...
#         -DCASES=... -DCORPUS=... -DOUT_DIR=... -P transcripts_match.cmake
#
# Without the corpus directory the transcripts hold the cases and probes only.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

set(corpus_arguments)
if(EXISTS ${CORPUS}/MANIFEST.tsv)
  set(corpus_arguments --corpus ${CORPUS})
else()
  message(STATUS "no corpus at ${CORPUS}: comparing the cases and probes only")
endif()

file(MAKE_DIRECTORY ${OUT_DIR})
set(linux_transcript ${OUT_DIR}/linux.transcript)
set(windows_transcript ${OUT_DIR}/windows.transcript)
file(REMOVE ${linux_transcript} ${windows_transcript})

execute_process(COMMAND ${REFERENCE} --cases ${CASES} ${corpus_arguments} --out ${linux_transcript}
  TIMEOUT 240 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Linux reference ended with: ${result}")
endif()

run_under_wine(WINE ${WINE} WINESERVER ${WINESERVER} PREFIX ${PREFIX} TIMEOUT 240 RESULT result
  COMMAND ${HOST} transcript --cases ${CASES} ${corpus_arguments} --out ${windows_transcript})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Windows test host under Wine ended with: ${result}")
endif()

file(READ ${linux_transcript} linux_text)
file(READ ${windows_transcript} windows_text)

# A run that breached the calling contract (an output written on failure, a
# file export that differs from the memory export, ...) carries its faults
# in brackets; such a line fails even when both builds agree on it.
function(report_faults text build out)
  string(REGEX MATCHALL "[^\n]*: [^\n]* \\[[^\n]*" faulty "${text}")
  foreach(line IN LISTS faulty)
    message("${build} fault: ${line}")
  endforeach()
  list(LENGTH faulty count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()
report_faults("${linux_text}" Linux linux_faults)
report_faults("${windows_text}" Windows windows_faults)
if(linux_faults GREATER 0 OR windows_faults GREATER 0)
  message(FATAL_ERROR "runs with faults: ${linux_faults} on Linux, ${windows_faults} under Wine")
endif()

if(linux_text STREQUAL windows_text)
  string(REGEX MATCHALL "\n" newlines "${linux_text}")
  list(LENGTH newlines count)
  message(STATUS "all ${count} runs give the same bytes on Linux and under Wine")
  return()
endif()

# Line by line, to show what differs.
function(split_lines text out)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
split_lines("${linux_text}" linux_lines)
split_lines("${windows_text}" windows_lines)
list(LENGTH linux_lines linux_count)
list(LENGTH windows_lines windows_count)
if(NOT linux_count EQUAL windows_count)
  message("the Linux transcript has ${linux_count} lines, the Windows one ${windows_count}")
endif()
if(linux_count LESS windows_count)
  set(count ${linux_count})
else()
  set(count ${windows_count})
endif()
set(differences 0)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET linux_lines ${i} linux_line)
    list(GET windows_lines ${i} windows_line)
    if(NOT linux_line STREQUAL windows_line)
      math(EXPR differences "${differences} + 1")
      if(differences LESS_EQUAL 40)
        message("Linux:   ${linux_line}\nWindows: ${windows_line}")
      endif()
    endif()
  endforeach()
endif()
message(FATAL_ERROR "${differences} of ${count} lines differ between ${linux_transcript} and ${windows_transcript}")
