# The Windows test host's checks under Wine: loading, exports, calling
# convention, GetFilterInfo and the shared conformance cases.
#
#   cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -DHOST=... -DCASES=... -P host_checks_under_wine.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

run_under_wine(WINE ${WINE} WINESERVER ${WINESERVER} PREFIX ${PREFIX} TIMEOUT 240 RESULT result
  COMMAND ${HOST} checks --cases ${CASES})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Windows test host under Wine ended with: ${result}")
endif()
