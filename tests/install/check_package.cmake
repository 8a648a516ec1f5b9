# Packs the build with `cpack -G DEB` and checks the package: its files (with
# the pages and translations of every language folder the build assembled),
# the packages it depends on, its shlibs file and its ldconfig trigger.
#
# cmake -DBUILD_DIR= -DWORK= -DPREFIX= -DLIBDIR= -DINCLUDEDIR= -DBINDIR=
#       -DDATADIR= -DVERSION= -DSOVERSION= -P check_package.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(JOIN " " cmd ${ARGN})
    message(FATAL_ERROR "${cmd}\nfailed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(cpack -G DEB -B ${WORK} --config ${BUILD_DIR}/CPackConfig.cmake)
file(GLOB debs ${WORK}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK}, found: ${debs}")
endif()

run(dpkg-deb -f ${debs} Package Version Depends)
set(fields "${run_output}")
foreach(expected IN ITEMS "Package: wzreg\n" "Version: ${VERSION}\n" "xdg-utils" "libqt5webkit5 "
    "libqt5widgets5 " "libqt5network5 " "libqt5qml5 " "libglib2.0-0 " "libc6 ")
  string(FIND "${fields}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package's control lacks '${expected}':\n${fields}")
  endif()
endforeach()

run(dpkg-deb -c ${debs})
set(listing "${run_output}")
foreach(file IN ITEMS ${LIBDIR}/libwzreg.so.${VERSION} "${LIBDIR}/libwzreg.so.${SOVERSION} -> "
    "${LIBDIR}/libwzreg.so -> " ${INCLUDEDIR}/wzreg.h ${LIBDIR}/pkgconfig/wzreg.pc
    ${LIBDIR}/cmake/wzreg/wzregConfig.cmake ${BINDIR}/wzhost)
  string(FIND "${listing}" " .${file}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package lacks ${file}:\n${listing}")
  endif()
endforeach()

file(GLOB entries LIST_DIRECTORIES true ${BUILD_DIR}/resources/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry}/Webdepot)
    cmake_path(GET entry FILENAME locale)
    list(APPEND locales ${locale})
    file(GLOB translations RELATIVE ${entry} ${entry}/*.qm)
    foreach(file IN ITEMS Webdepot/ LISTS translations)
      string(FIND "${listing}" " .${DATADIR}/Morvane Shared/Vorn/${locale}/${file}" at)
      if(at LESS 0)
        message(FATAL_ERROR "the package lacks ${locale}/${file}:\n${listing}")
      endif()
    endforeach()
  endif()
endforeach()
if(NOT locales)
  message(FATAL_ERROR "the build assembled no language folder in ${BUILD_DIR}/resources")
endif()

run(dpkg-deb -e ${debs} ${WORK}/control)
file(READ ${WORK}/control/shlibs shlibs)
if(NOT shlibs MATCHES "^libwzreg ${SOVERSION} wzreg \\(>= ${VERSION}\\)")
  message(FATAL_ERROR "unexpected shlibs file: ${shlibs}")
endif()
file(READ ${WORK}/control/triggers triggers)
if(NOT triggers MATCHES "activate-noawait ldconfig")
  message(FATAL_ERROR "the package does not run ldconfig: ${triggers}")
endif()
message(STATUS "package: ${debs}")
