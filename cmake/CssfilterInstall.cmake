# Installation: the library, its header, the cssfilter command, a CMake
# package (find_package(cssfilter) gives the target cssfilter::cssfilter)
# and a pkg-config file (cssfilter.pc), in the usual GNU places.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CSSFILTER_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/cssfilter)

if(TARGET cssfilter)
  install(TARGETS cssfilter EXPORT cssfilterTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/include/cssfilter.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT cssfilterTargets NAMESPACE cssfilter:: DESTINATION ${CSSFILTER_PACKAGE_DIR})

  set(config_file ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilterConfig.cmake)
  file(WRITE ${config_file}.in [=[
# cssfilter: find_package(cssfilter) defines the imported target
# cssfilter::cssfilter, the shared library with its header cssfilter.h.
@PACKAGE_INIT@
include("${CMAKE_CURRENT_LIST_DIR}/cssfilterTargets.cmake")
check_required_components(cssfilter)
]=])
  configure_package_config_file(${config_file}.in ${config_file} INSTALL_DESTINATION ${CSSFILTER_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/cssfilter-package/cssfilterConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${config_file} ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilterConfigVersion.cmake
    DESTINATION ${CSSFILTER_PACKAGE_DIR})

  # pkg-config: the prefix is found from the .pc file's own place, so the
  # installed tree can be moved (pcfiledir is set by pkg-config).
  file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  file(RELATIVE_PATH pc_libdir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
  file(RELATIVE_PATH pc_includedir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilter.pc @ONLY CONTENT [=[
prefix=${pcfiledir}/@pc_to_prefix@
libdir=${prefix}/@pc_libdir@
includedir=${prefix}/@pc_includedir@

Name: cssfilter
Description: Moves paragraph and character styles between a word processor's style records and CSS
Version: @PROJECT_VERSION@
Libs: -L${libdir} -lcssfilter
Cflags: -I${includedir}
]=])
  install(FILES ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilter.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

if(TARGET cssfilter_cli)
  install(TARGETS cssfilter_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
