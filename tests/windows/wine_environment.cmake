# Runs a Windows program under Wine in a prefix of its own, made afresh for
# the run inside the build tree, so that nothing of the user's ~/.wine and
# nothing of an earlier run counts:
#   WINEPREFIX  the given directory, removed first;
#   WINEARCH    win32 (the DLL and the host are 32-bit);
#   WINEDEBUG   -all, so that the output is the program's own;
#   LC_ALL      en_US.UTF-8, which Wine maps to the ANSI code page 1252
#               (Wine reads the name itself: the locale need not be
#               installed);
#   no display, and the .NET and HTML engines disabled, so that creating the
#   prefix never opens a window or offers to download anything.
# The prefix's wineserver is ended afterwards.

function(run_under_wine)
  cmake_parse_arguments(PARSE_ARGV 0 run "" "WINE;WINESERVER;PREFIX;TIMEOUT;RESULT" "COMMAND")
  file(REMOVE_RECURSE ${run_PREFIX})
  get_filename_component(parent ${run_PREFIX} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})

  set(ENV{WINEPREFIX} ${run_PREFIX})
  set(ENV{WINEARCH} win32)
  set(ENV{WINEDEBUG} -all)
  set(ENV{LC_ALL} en_US.UTF-8)
  set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})

  execute_process(COMMAND ${run_WINE} ${run_COMMAND} TIMEOUT ${run_TIMEOUT} RESULT_VARIABLE result)
  if(run_WINESERVER)
    execute_process(COMMAND ${run_WINESERVER} -k RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  endif()
  set(${run_RESULT} "${result}" PARENT_SCOPE)
endfunction()
