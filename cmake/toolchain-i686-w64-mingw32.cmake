# Cross build of the 32-bit Windows DLL with MinGW-w64 (Debian's
# g++-mingw-w64-i686). The win32 thread model is preferred: it needs no
# winpthread runtime, so the DLL imports only system libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CSSFILTER_MINGW_PREFIX i686-w64-mingw32)

find_program(CSSFILTER_MINGW_CXX NAMES ${CSSFILTER_MINGW_PREFIX}-g++-win32 ${CSSFILTER_MINGW_PREFIX}-g++ REQUIRED)
find_program(CSSFILTER_MINGW_CC NAMES ${CSSFILTER_MINGW_PREFIX}-gcc-win32 ${CSSFILTER_MINGW_PREFIX}-gcc REQUIRED)
find_program(CSSFILTER_MINGW_WINDRES NAMES ${CSSFILTER_MINGW_PREFIX}-windres)

set(CMAKE_C_COMPILER ${CSSFILTER_MINGW_CC})
set(CMAKE_CXX_COMPILER ${CSSFILTER_MINGW_CXX})
if(CSSFILTER_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${CSSFILTER_MINGW_WINDRES})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${CSSFILTER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Floating-point arithmetic in SSE2 registers, as on x86-64: the x87 unit's
# wider intermediate results could round a length or a colour percentage
# differently from the Linux build. A host may call in with a stack aligned
# to 4 bytes only, so functions that need more realign it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
