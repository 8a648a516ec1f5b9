# Installs the build into a staging folder (DESTDIR) and checks it as a host
# developer meets it: the installed files, a C host built against them once
# through pkg-config and once through find_package, each run offscreen, and
# the installed sample host, with the pages it names and with the pages it
# finds by itself.
#
# cmake -DBUILD_DIR= -DSOURCE_DIR= -DWORK= -DPREFIX= -DLIBDIR= -DINCLUDEDIR=
#       -DBINDIR= -DDATADIR= -DVERSION= -DSOVERSION= -DC_COMPILER= -DGENERATOR=
#       [-DSANITIZE_FLAGS=] [-DLAUNCHER=] -P check_install.cmake
# The *DIR values are the absolute install folders (GNUInstallDirs' FULL ones).
# Every run must end with result 0: its start page quits at once.

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(JOIN " " cmd ${ARGN})
    fail("${cmd}\nfailed (${rc}):\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    fail("not installed: ${path}")
  endif()
endfunction()

set(stage ${WORK}/stage)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/data)

set(ENV{DESTDIR} ${stage})
run(${CMAKE_COMMAND} --install ${BUILD_DIR})
unset(ENV{DESTDIR})

# The library under its full version, the SONAME link and the development link.
set(lib ${stage}${LIBDIR})
set(real libwzreg.so.${VERSION})
set(soname libwzreg.so.${SOVERSION})
expect_file(${lib}/${real})
foreach(link_target IN ITEMS "${soname}:${real}" "libwzreg.so:${soname}")
  string(REPLACE ":" ";" pair ${link_target})
  list(GET pair 0 link)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${lib}/${link})
    fail("${lib}/${link} is not a link")
  endif()
  file(READ_SYMLINK ${lib}/${link} points_to)
  if(NOT points_to STREQUAL target)
    fail("${link} points to ${points_to}, not ${target}")
  endif()
endforeach()
run(readelf -d ${lib}/${real})
if(NOT run_output MATCHES "Library soname: \\[${soname}\\]")
  fail("${real} does not carry the SONAME ${soname}:\n${run_output}")
endif()

file(SHA256 ${SOURCE_DIR}/include/wzreg.h source_header)
expect_file(${stage}${INCLUDEDIR}/wzreg.h)
file(SHA256 ${stage}${INCLUDEDIR}/wzreg.h installed_header)
if(NOT source_header STREQUAL installed_header)
  fail("the installed wzreg.h differs from include/wzreg.h")
endif()
expect_file(${stage}${BINDIR}/wzhost)

# Every file of every language folder the build assembled, below the
# shared data folder.
set(shared "${stage}${DATADIR}/Morvane Shared/Vorn")
file(GLOB entries LIST_DIRECTORIES true ${BUILD_DIR}/resources/*)
set(locales "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry}/Webdepot)
    cmake_path(GET entry FILENAME locale)
    list(APPEND locales ${locale})
    file(GLOB_RECURSE files RELATIVE ${entry} ${entry}/*)
    foreach(file IN LISTS files)
      expect_file("${shared}/${locale}/${file}")
    endforeach()
  endif()
endforeach()
if(NOT locales)
  fail("the build assembled no language folder in ${BUILD_DIR}/resources")
endif()
message(STATUS "installed language folders: ${locales}")

# The pages the hosts run: the installed English folder (when there is one)
# with a start page that leaves through the reserved quit page at once.
set(pages ${WORK}/pages/en-US)
if(IS_DIRECTORY "${shared}/en-US")
  file(COPY "${shared}/en-US/" DESTINATION ${pages})
endif()
# COPY_FILE always copies: file(COPY) skips a file whose time stamp equals the
# installed page's, as it does in a fresh clone.
file(MAKE_DIRECTORY ${pages}/Webdepot)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/fixture/WZRegVol.html ${pages}/Webdepot/WZRegVol.html)

# Host through pkg-config, which sees only the staged files.
set(ENV{PKG_CONFIG_LIBDIR} ${lib}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${stage})
run(pkg-config --modversion wzreg)
string(STRIP "${run_output}" modversion)
if(NOT modversion STREQUAL VERSION)
  fail("pkg-config reports version ${modversion}, not ${VERSION}")
endif()
run(pkg-config --cflags --libs wzreg)
string(STRIP "${run_output}" pc_flags)
if(NOT pc_flags MATCHES "-I${stage}${INCLUDEDIR}" OR NOT pc_flags MATCHES "-L${lib}")
  fail("pkg-config does not point into the staged install: ${pc_flags}")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(san_flags UNIX_COMMAND "${SANITIZE_FLAGS}")
run(${C_COMPILER} -std=c11 -Wall -Wextra -pedantic -Werror ${san_flags}
  ${CMAKE_CURRENT_LIST_DIR}/host.c ${pc_flags} -o ${WORK}/host-pkgconfig)
unset(ENV{PKG_CONFIG_LIBDIR})
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# Host through find_package, which must find the staged package, not a
# registered or system one.
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${WORK}/consumer -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${C_COMPILER}
  -DCMAKE_C_FLAGS=${SANITIZE_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}
  -DCMAKE_PREFIX_PATH=${stage}${PREFIX} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DEXPECTED_WZREG_DIR=${lib}/cmake/wzreg -DHOST_SOURCE=${CMAKE_CURRENT_LIST_DIR}/host.c)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
file(COPY_FILE ${WORK}/consumer/host ${WORK}/host-find_package)

# From here on the stage is what the runtime alone installs: the hosts and
# wzhost open the library by its SONAME, never by the development link.
file(REMOVE ${lib}/libwzreg.so)

# Runs see no network: a new network namespace has only a loopback device,
# and that one is down. A run may probe the maker's host; it must not reach it.
set(isolate "")
foreach(candidate IN ITEMS "unshare;-n" "unshare;-rn")
  execute_process(COMMAND ${candidate} true RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(isolate ${candidate})
    break()
  endif()
endforeach()
if(NOT isolate)
  message("wzreg install test skipped: no network namespace can be made here, and a run must not reach the network")
  return()
endif()

# Under the sanitizers each run goes through the leak judge, which reads the
# host's own verdict from the line it prints.
string(REPLACE "|" ";" launch "${LAUNCHER}")
if(launch)
  list(APPEND launch --passed "result [0-9]+$")
endif()

set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{HOME} ${WORK}/home)
set(ENV{LD_BIND_NOW} 1)
foreach(kind IN ITEMS pkgconfig find_package)
  set(host ${WORK}/host-${kind})
  run(readelf -d ${host})
  if(NOT run_output MATCHES "Shared library: \\[${soname}\\]")
    fail("host-${kind} is not linked against ${soname}:\n${run_output}")
  endif()
  set(ENV{LD_LIBRARY_PATH} ${lib})
  run(${isolate} ${launch} ${host} ${pages} ${WORK}/data)
  unset(ENV{LD_LIBRARY_PATH})
  if(NOT run_output MATCHES "host: result 0\n")
    fail("host-${kind} did not end with result 0:\n${run_output}")
  endif()
  message(STATUS "host-${kind}: result 0")
endforeach()

# The installed sample host finds the installed library by itself, through
# its run path. Not under AddressSanitizer, whose dlopen stands in for the
# host's and so hides the host's run path.
function(run_wzhost what)
  if(SANITIZE_FLAGS)
    set(ENV{LD_LIBRARY_PATH} ${lib})
  endif()
  # A page that is not found stops the run at a message box nobody answers.
  execute_process(COMMAND ${isolate} ${launch} ${stage}${BINDIR}/wzhost ${ARGN}
    TIMEOUT 120 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  unset(ENV{LD_LIBRARY_PATH})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "wzhost: registration result 0\n")
    fail("the installed wzhost (${what}) did not end with result 0 (${rc}):\n${out}")
  endif()
  message(STATUS "installed wzhost, ${what}: result 0")
endfunction()
run_wzhost("resource folder named" --resources ${pages} --data ${WORK}/data)

# Naming no resource folder, as the README tells: the wizard takes the
# shared folder below the first system data folder of XDG_DATA_DIRS that
# holds it, here the stage's (after one that does not), and ends on the
# quitting start page placed there.
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/fixture/WZRegVol.html "${shared}/en-US/Webdepot/WZRegVol.html")
file(MAKE_DIRECTORY ${WORK}/share-without-pages)
set(ENV{XDG_DATA_DIRS} "${WORK}/share-without-pages:${stage}${DATADIR}")
run_wzhost("pages found through XDG_DATA_DIRS" --data ${WORK}/data)
unset(ENV{XDG_DATA_DIRS})
