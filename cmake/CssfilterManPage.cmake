# cmake -DPROGRAM=path/to/cssfilter -DOUTPUT=cssfilter.1 -P CssfilterManPage.cmake
#
# Writes the manual page cssfilter(1) from the command's own help: the text
# of `cssfilter --help` and of `cssfilter COMMAND --help` for every command
# that the first one lists. The build runs this after linking the command,
# and the tests run it again on the installed command and compare, so the
# page and the help cannot drift apart.
#
# The help is CLI11's layout: a description line, "Usage: ...", sections
# ("Options:") of items indented by two spaces whose descriptions start
# after a run of spaces or on the following, deeper indented lines, and a
# footer of plain text. Each becomes its roff counterpart; any other line is
# kept as a line of its own, so nothing of the help is lost.
cmake_minimum_required(VERSION 3.20)

if(NOT PROGRAM OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DPROGRAM=cssfilter -DOUTPUT=cssfilter.1 -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# The help text of `cssfilter ARGS...`, its lines as a list. A list element
# must not hold ";" and keeps "[" and "]" unbalanced only at a cost, so those
# travel as placeholders until the page is written (see roff_text).
function(help_lines out_var)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${status})")
  endif()
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# A piece of help text as roff text: backslashes and hyphens escaped, the
# placeholders of help_lines turned back, and a leading "." or "'" kept from
# being read as a request.
function(roff_text out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Reads one help text into parts, in the caller's scope:
#   PREFIX_description  the first line
#   PREFIX_usage        what follows "Usage: "
#   PREFIX_roff         the sections and other lines, as roff
#   PREFIX_footer       the footer, as roff
#   PREFIX_commands     the names listed in a section whose heading ends in
#                       "ommands" (CLI11's "Subcommands:")
function(read_help prefix)
  help_lines(lines ${ARGN})
  set(description "")
  set(usage "")
  set(roff "")
  set(footer "")
  set(commands "")
  set(section "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      set(section "")
    elseif(description STREQUAL "" AND usage STREQUAL "" AND NOT line MATCHES "^Usage: ")
      set(description "${line}")
    elseif(line MATCHES "^Usage: (.*)$")
      set(usage "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([A-Za-z][A-Za-z ]*):$")
      set(section "${CMAKE_MATCH_1}")
      if(NOT section MATCHES "ommands$")
        roff_text(heading "${section}")
        string(APPEND roff ".PP\n\\fB${heading}:\\fR\n")
      endif()
    elseif(NOT section STREQUAL "" AND line MATCHES "^  ([^ ]+( [^ ]+)*)(  +(.*))?$")
      set(term "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_4}")
      # The list of commands is not kept: each has a section of its own.
      if(section MATCHES "ommands$")
        string(REGEX REPLACE " .*" "" name "${term}")
        list(APPEND commands "${name}")
        continue()
      endif()
      roff_text(term "${term}")
      string(APPEND roff ".TP\n\\fB${term}\\fR\n")
      if(NOT text STREQUAL "")
        roff_text(text "${text}")
        string(APPEND roff "${text}\n")
      endif()
    elseif(NOT section STREQUAL "" AND NOT section MATCHES "ommands$" AND line MATCHES "^    +(.*)$")
      roff_text(text "${CMAKE_MATCH_1}")
      string(APPEND roff "${text}\n")
    else()
      # The footer: plain text, filled; a line that follows the end of a
      # sentence, or that is indented, starts a line of its own.
      roff_text(text "${line}")
      if(NOT footer STREQUAL "" AND (line MATCHES "^ " OR footer MATCHES "[.]\n$"))
        string(APPEND footer ".br\n")
      endif()
      string(APPEND footer "${text}\n")
    endif()
  endforeach()
  if(usage STREQUAL "")
    message(FATAL_ERROR "`cssfilter ${ARGN} --help` has no \"Usage:\" line")
  endif()
  roff_text(description "${description}")
  roff_text(usage "${usage}")
  foreach(part IN ITEMS description usage roff footer commands)
    set(${prefix}_${part} "${${part}}" PARENT_SCOPE)
  endforeach()
endfunction()

execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version_line
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
roff_text(version_line "${version_line}")

read_help(top)
if(NOT top_commands)
  message(FATAL_ERROR "`cssfilter --help` lists no commands (no section ending in \"ommands:\")")
endif()

# The name line wants a short description: the description without the
# program's name in front and without its full stop.
string(REGEX REPLACE "^cssfilter: " "" summary "${top_description}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")

set(page ".\\\" The manual page of the cssfilter command, made from its own --help\n")
string(APPEND page ".\\\" texts by cmake/CssfilterManPage.cmake when the command is built.\n")
string(APPEND page ".TH CSSFILTER 1 \"\" \"${version_line}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\ncssfilter \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n")
string(REGEX REPLACE "^cssfilter " "" top_usage_rest "${top_usage}")
string(APPEND page ".B cssfilter\n${top_usage_rest}\n")

set(command_pages "")
foreach(command IN LISTS top_commands)
  read_help(sub ${command})
  string(REGEX REPLACE "^cssfilter ${command} ?" "" usage_rest "${sub_usage}")
  string(APPEND page ".br\n.B cssfilter ${command}\n${usage_rest}\n")
  string(APPEND command_pages ".SS ${command}\n${sub_description}\n.PP\n\\fBUsage:\\fR ${sub_usage}\n${sub_roff}")
  if(NOT sub_footer STREQUAL top_footer)
    string(APPEND command_pages ".PP\n${sub_footer}")
  endif()
endforeach()

string(APPEND page ".SH DESCRIPTION\n${top_description}\n")
if(NOT top_footer STREQUAL "")
  string(APPEND page ".PP\n${top_footer}")
endif()
string(APPEND page ".SH OPTIONS\n${top_roff}")
string(APPEND page ".SH COMMANDS\n${command_pages}")

file(WRITE ${OUTPUT} "${page}")
