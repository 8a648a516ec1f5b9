# `cpack -G DEB` in the build folder (scripts/package) packs what
# cmake/Install.cmake installs, at the same prefix, into one Debian package.
set(WZ_PACKAGE_CONTACT "Morvane <support@${WZ_MAKER_DOMAIN}>" CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wzreg)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "${WZ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Product-registration wizard component")
set(CPACK_PACKAGE_DESCRIPTION "Shared library that a host application loads to run a product-registration wizard (local pages in an embedded QtWebKit browser), with its header, pkg-config and CMake files, the sample host wzhost and the wizard's pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries linked against (Qt, QtWebKit, GIO) come from dpkg-shlibdeps;
# xdg-utils is run, not linked: mail hand-off and the system browser use it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
# The desktop's proxy settings are read only where their schema is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gsettings-desktop-schemas")
# A shlibs file for packages built against this one. CPack runs ldconfig
# itself only for /lib and /usr/lib, so the package asks for it by trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/cmake/debian/triggers)
include(CPack)
