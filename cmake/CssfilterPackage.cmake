# Packages, made by CPack from the install rules (cmake/CssfilterInstall.cmake),
# stripped, in the build tree's packages/ folder:
#   Linux:   `cpack --config build/CPackConfig.cmake` gives
#            cssfilter_VERSION_ARCH.deb: the library, its header, the command
#            and its manual page, the CMake and pkg-config files, the licence;
#   Windows: `cpack --config build-win32/CPackConfig.cmake` in the cross
#            build gives cssfilter-VERSION-win32.zip: the DLL, its header,
#            LICENSE.txt and README.txt.
set(CPACK_PACKAGE_NAME cssfilter)
set(CPACK_PACKAGE_VENDOR "the cssfilter developers")
set(CPACK_PACKAGE_CONTACT "the cssfilter developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "style-sheet filter between word processor styles and CSS")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_PACKAGE_FILE_NAME cssfilter-${PROJECT_VERSION}-win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  # CPack puts the summary above this and indents each line as Debian wants.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[cssfilter moves paragraph and character styles between a word processor's
binary style records and CSS text: WF_Import turns a style sheet into style
records, WF_Export turns them back into CSS. The package holds the shared
library libcssfilter.so with its C header, CMake package and pkg-config
file, and the cssfilter command, a host of the filter on the command line.
Released under the MIT License.]])
  # The library's shlibs file, and the ldconfig trigger that makes the
  # loader find the library once the package is installed.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  find_program(CSSFILTER_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(CSSFILTER_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    # Without dpkg-dev the libraries the filter links, unversioned.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  endif()
endif()

include(CPack)
