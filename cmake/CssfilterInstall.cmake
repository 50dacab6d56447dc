# Installation: the library, its header, the cssfilter command and its
# manual page, a CMake package (find_package(cssfilter) gives the target
# cssfilter::cssfilter) and a pkg-config file (cssfilter.pc), in the usual
# GNU places, with the licence and the changelog in the documentation
# directory. The Windows cross build installs the DLL's package instead: the
# DLL, its header, the licence and a short readme, in one flat folder.
#
# The library and the command are installed without rpath: the command
# links the filter in, and the library needs only the system's libraries.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CSSFILTER_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/cssfilter)

if(TARGET cssfilter AND NOT WIN32)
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
# Copyright (c) 2026 the cssfilter developers. Released under the MIT
# License (share/doc/cssfilter/LICENSE). A version asked for is met by any
# release of the same major version that is not older.
@PACKAGE_INIT@
set(cssfilter_LICENSE "MIT")
include("${CMAKE_CURRENT_LIST_DIR}/cssfilterTargets.cmake")
check_required_components(cssfilter)
]=])
  configure_package_config_file(${config_file}.in ${config_file} INSTALL_DESTINATION ${CSSFILTER_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/cssfilter-package/cssfilterConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${config_file} ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilterConfigVersion.cmake
    DESTINATION ${CSSFILTER_PACKAGE_DIR})

  # pkg-config, relocatable (cmake/CssfilterPkgConfig.cmake).
  include(${PROJECT_SOURCE_DIR}/cmake/CssfilterPkgConfig.cmake)
  cssfilter_pkgconfig_paths()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilter.pc @ONLY CONTENT [=[
prefix=${pcfiledir}/@pc_to_prefix@
libdir=${prefix}/@pc_libdir@
includedir=${prefix}/@pc_includedir@

Name: cssfilter
Description: Moves paragraph and character styles between a word processor's style records and CSS
Version: @PROJECT_VERSION@
License: MIT
Libs: -L${libdir} -lcssfilter
Cflags: -I${includedir}
]=])
  install(FILES ${PROJECT_BINARY_DIR}/cssfilter-package/cssfilter.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(TARGET cssfilter_cli)
  install(TARGETS cssfilter_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # cssfilter(1), made from the command's own help each time the command is
  # linked (cmake/CssfilterManPage.cmake).
  set(man_page ${PROJECT_BINARY_DIR}/man/cssfilter.1)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:cssfilter_cli> -DOUTPUT=${man_page}
            -P ${PROJECT_SOURCE_DIR}/cmake/CssfilterManPage.cmake
    DEPENDS cssfilter_cli ${PROJECT_SOURCE_DIR}/cmake/CssfilterManPage.cmake
    COMMENT "Writing the manual page cssfilter(1) from the command's help")
  add_custom_target(cssfilter_man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET cssfilter AND WIN32)
  install(TARGETS cssfilter RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/include/cssfilter.h DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-package-readme.txt.in
    ${PROJECT_BINARY_DIR}/windows-package/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/windows-package/README.txt DESTINATION .)
endif()
