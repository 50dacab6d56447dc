# Checks the PE tables of cssfilter.dll as `objdump -p` prints them.
#
#   cmake -DOBJDUMP=... -DDLL=... -DCHECK=exports -P check_dll_tables.cmake
#       the export table holds exactly GetFilterInfo, WF_Export and WF_Import
#       under their plain names, and no other entry (three ordinals);
#   cmake -DOBJDUMP=... -DDLL=... -DCHECK=imports -P check_dll_tables.cmake
#       the DLL imports from system libraries only (no C++ or GCC runtime DLL
#       has to lie beside it), and the Windows services the filter relies on
#       come from the system, not from a stand-in compiled into the DLL;
#   cmake -DOBJDUMP=... -DDLL=.../cssfilter_records.dll -DCHECK=records -P check_dll_tables.cmake
#       the records library's DLL exports its C functions only and imports
#       from the kernel and the C runtime only.

cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${errors}")
endif()
string(REPLACE "\r" "" dump "${dump}")
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

set(failures)

# The exported names, in the order of the table.
function(read_exports out_names)
  set(names)
  set(in_names FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(in_names TRUE)
    elseif(in_names AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(in_names AND line STREQUAL "")
      set(in_names FALSE)
    endif()
  endforeach()
  set(${out_names} ${names} PARENT_SCOPE)
endfunction()

function(check_exports)
  read_exports(names)
  list(SORT names)
  set(expected GetFilterInfo WF_Export WF_Import)
  if(NOT names STREQUAL expected)
    list(APPEND failures "exported names are [${names}], expected [${expected}]")
  endif()

  if(dump MATCHES "Export Address Table[ \t]+([0-9a-fA-F]+)")
    math(EXPR ordinals "0x${CMAKE_MATCH_1}")
    if(NOT ordinals EQUAL 3)
      list(APPEND failures "the export address table has ${ordinals} entries, expected 3")
    endif()
  else()
    list(APPEND failures "no export address table in the dump")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The imports, as "dll:function" in lower-case DLL names.
function(read_imports out_dlls out_functions)
  set(dlls)
  set(functions)
  set(dll "")
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      string(STRIP "${dll}" dll)
      list(APPEND dlls "${dll}")
    elseif(NOT dll STREQUAL "" AND line MATCHES "^[ \t]+[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)$")
      list(APPEND functions "${dll}:${CMAKE_MATCH_1}")
    elseif(line STREQUAL "")
      set(dll "")
    endif()
  endforeach()
  set(${out_dlls} ${dlls} PARENT_SCOPE)
  set(${out_functions} ${functions} PARENT_SCOPE)
endfunction()

function(check_imports)
  read_imports(dlls functions)
  if(NOT dlls)
    list(APPEND failures "no import table in the dump")
  endif()
  # The system's own libraries: the kernel, the user interface library and
  # the C runtime that every Windows installation carries.
  set(system_dlls kernel32.dll user32.dll msvcrt.dll)
  foreach(dll IN LISTS dlls)
    if(NOT dll IN_LIST system_dlls)
      list(APPEND failures "imports from ${dll}, which is not a system library")
    endif()
  endforeach()

  # lstrlenA and lstrlenW are not among them: the filter counts text units
  # itself where it needs a length.
  set(kernel_services GlobalAlloc GlobalReAlloc GlobalLock GlobalUnlock GlobalSize GlobalFree WriteFile
      SetEndOfFile IsBadReadPtr IsBadWritePtr IsBadStringPtrA MultiByteToWideChar WideCharToMultiByte lstrcmpA)
  set(user_services GetSysColor wsprintfA)
  foreach(name IN LISTS kernel_services)
    if(NOT "kernel32.dll:${name}" IN_LIST functions)
      list(APPEND failures "${name} is not imported from KERNEL32.dll")
    endif()
  endforeach()
  foreach(name IN LISTS user_services)
    if(NOT "user32.dll:${name}" IN_LIST functions)
      list(APPEND failures "${name} is not imported from USER32.dll")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# cssfilter_records.dll: its C functions and nothing else, and only the
# kernel and the C runtime beneath them (its C++ runtime is inside).
function(check_records_dll)
  read_exports(names)
  read_imports(dlls functions)
  if(NOT "cssfilter_records_read" IN_LIST names OR NOT "cssfilter_records_write" IN_LIST names)
    list(APPEND failures "cssfilter_records_read or cssfilter_records_write is not exported: [${names}]")
  endif()
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^cssfilter_records_[a-z0-9_]+$")
      list(APPEND failures "exports ${name}")
    endif()
  endforeach()
  foreach(dll IN LISTS dlls)
    if(NOT dll MATCHES "^(kernel32|msvcrt)\\.dll$")
      list(APPEND failures "imports from ${dll}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "exports")
  check_exports()
elseif(CHECK STREQUAL "imports")
  check_imports()
elseif(CHECK STREQUAL "records")
  check_records_dll()
else()
  message(FATAL_ERROR "CHECK must be exports, imports or records")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
message(STATUS "${DLL}: ${CHECK} as expected")
