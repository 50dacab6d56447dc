# The filter's layers, each folder a library of its own that sees only the
# folders below it.
#
#   cssfilter_layer(NAME SOURCES... BELOW folder...)
#
# makes the object library cssfilter_NAME from SOURCES and links it to the
# libraries of the folders BELOW it (the whole list, the layers below those
# included). The layer compiles against a view of the source tree that
# holds only its own folder and those below it (symbolic links in
# BUILD/layers/NAME), so that an include of a higher layer fails to build.
#
#   cssfilter_layer_view(VARIABLE NAME folder...)
#
# makes that view, BUILD/layers/NAME holding the folders named, and sets
# VARIABLE to its path (the lowering's libraries use it too).
function(cssfilter_layer_view variable name)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${variable} ${view} PARENT_SCOPE)
endfunction()

function(cssfilter_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;BELOW")
  cssfilter_layer_view(view ${name} ${name} ${layer_BELOW})

  # A layer of headers only (hostdata; platform on Windows, where the
  # services are the system's own) is an interface library.
  if(layer_SOURCES)
    add_library(cssfilter_${name} OBJECT ${layer_SOURCES})
    target_compile_options(cssfilter_${name} PRIVATE ${CSSFILTER_WARNINGS})
    target_compile_definitions(cssfilter_${name} PRIVATE CSSFILTER_BUILDING)
    set(usage PUBLIC)
    set_property(GLOBAL APPEND PROPERTY CSSFILTER_OBJECT_LAYERS cssfilter_${name})
  else()
    add_library(cssfilter_${name} INTERFACE)
    set(usage INTERFACE)
  endif()
  target_include_directories(cssfilter_${name} ${usage}
    $<BUILD_INTERFACE:${view}> $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  foreach(folder IN LISTS layer_BELOW)
    target_link_libraries(cssfilter_${name} ${usage} cssfilter_${folder})
  endforeach()
endfunction()

# Every source file of the folder of the calling CMakeLists.txt.
macro(cssfilter_folder_sources variable)
  file(GLOB ${variable} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
endmacro()
