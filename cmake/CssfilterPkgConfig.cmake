# Where a pkg-config file finds the installed tree: the prefix from the .pc
# file's own place (pcfiledir is set by pkg-config), so that the installed
# tree can be moved, and the library and header folders below that prefix.
#
#   cssfilter_pkgconfig_paths()
#
# sets pc_to_prefix, pc_libdir and pc_includedir in the caller's scope, for
# @…@ in the .pc file's text.
include(GNUInstallDirs)
macro(cssfilter_pkgconfig_paths)
  file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  file(RELATIVE_PATH pc_libdir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
  file(RELATIVE_PATH pc_includedir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
endmacro()
