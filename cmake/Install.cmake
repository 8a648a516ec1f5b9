# Installs the component the way libraries of this system are installed:
# the shared library with its SONAME, the header, a pkg-config file, a CMake
# package (find_package(wzreg) gives wzreg::wzreg), the sample host and the
# language folders of the pages. Each rule names the component that
# scripts/package turns into a Debian package of its own: runtime (the
# library under its SONAME), dev, data (the pages) and host.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set_target_properties(wzreg PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  PUBLIC_HEADER ${CMAKE_SOURCE_DIR}/include/wzreg.h)
target_include_directories(wzreg INTERFACE
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
add_library(wzreg::wzreg ALIAS wzreg)

install(TARGETS wzreg EXPORT wzregTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

set(WZ_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wzreg)
install(EXPORT wzregTargets NAMESPACE wzreg:: DESTINATION ${WZ_CMAKE_PACKAGE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/wzregConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/wzregConfig.cmake INSTALL_DESTINATION ${WZ_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/wzregConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/wzregConfig.cmake
  ${CMAKE_BINARY_DIR}/package/wzregConfigVersion.cmake DESTINATION ${WZ_CMAKE_PACKAGE_DIR}
  COMPONENT dev)

# Below the prefix the file names its folders through ${prefix}, as usual.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(WZ_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(WZ_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/wzreg.pc.in ${CMAKE_BINARY_DIR}/package/wzreg.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/wzreg.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)

if(TARGET wzhost)
  # The host finds the library beside it wherever the prefix is; in a folder
  # the loader searches anyway (/usr/lib/<triplet>) it needs no run path.
  if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_C_IMPLICIT_LINK_DIRECTORIES)
    file(RELATIVE_PATH WZ_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(wzhost PROPERTIES INSTALL_RPATH "$ORIGIN/${WZ_BIN_TO_LIB}")
  endif()
  install(TARGETS wzhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
  install(FILES ${CMAKE_SOURCE_DIR}/tools/wzhost.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT host)
endif()

# The pages go where the wizard looks when the host names no resource
# folder: the shared folder below a system-wide data folder, which is
# <prefix>/share for the usual prefixes /usr/local and /usr.
set(WZ_SHARED_RESOURCE_DIR "${CMAKE_INSTALL_DATADIR}/Morvane Shared/Vorn")
set(WZ_SYSTEM_DATA_DIRS "/usr/local/share:/usr/share")
if(DEFINED ENV{XDG_DATA_DIRS} AND NOT "$ENV{XDG_DATA_DIRS}" STREQUAL "")
  set(WZ_SYSTEM_DATA_DIRS "$ENV{XDG_DATA_DIRS}")
endif()
string(REPLACE ":" ";" WZ_XDG_DATA_DIRS "${WZ_SYSTEM_DATA_DIRS}")
cmake_path(NORMAL_PATH CMAKE_INSTALL_FULL_DATADIR OUTPUT_VARIABLE WZ_FULL_DATADIR)
string(REGEX REPLACE "/$" "" WZ_FULL_DATADIR "${WZ_FULL_DATADIR}")
set(WZ_DATADIR_LISTED OFF)
foreach(dir IN LISTS WZ_XDG_DATA_DIRS)
  cmake_path(NORMAL_PATH dir)
  string(REGEX REPLACE "/$" "" dir "${dir}")
  if(dir STREQUAL WZ_FULL_DATADIR)
    set(WZ_DATADIR_LISTED ON)
  endif()
endforeach()
if(NOT WZ_DATADIR_LISTED)
  message(STATUS "wzreg: the pages install to ${WZ_FULL_DATADIR}/Morvane Shared/Vorn; an installed "
    "host finds them without naming a resource folder only when XDG_DATA_DIRS lists "
    "${WZ_FULL_DATADIR} (now ${WZ_SYSTEM_DATA_DIRS})")
endif()

# The language folders as the build assembled them (resources/): the pages
# with the shared files copied in, and the compiled translations; whatever
# is there when installing.
install(DIRECTORY "${WZ_RESOURCES_DIR}/" DESTINATION "${WZ_SHARED_RESOURCE_DIR}" COMPONENT data
  PATTERN pages.stamp EXCLUDE)
