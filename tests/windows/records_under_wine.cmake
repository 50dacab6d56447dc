# The records library's C check (tests/records/c_api_check.c), cross-built
# against cssfilter_records.dll, under Wine.
#
#   cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -DPROGRAM=... -P records_under_wine.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

run_under_wine(WINE ${WINE} WINESERVER ${WINESERVER} PREFIX ${PREFIX} TIMEOUT 240 RESULT result
  COMMAND ${PROGRAM})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the records C check under Wine ended with: ${result}")
endif()
