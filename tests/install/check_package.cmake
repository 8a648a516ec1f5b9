# Builds the Debian packages with scripts/package (a build of its own at
# prefix /usr, kept in PACKAGE_BUILD between runs) and checks them as a
# packager would: the files of each package and nothing else, their control
# fields, the ldconfig trigger as the only ldconfig mechanism, the hardening
# of the binaries, copyright and changelog, no folder that base-files makes,
# and lintian.
#
# cmake -DSOURCE_DIR= -DWORK= -DPACKAGE_BUILD= -DVERSION= -DSOVERSION=
#       -P check_package.cmake

cmake_minimum_required(VERSION 3.25)

function(fail text)
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(JOIN " " cmd ${ARGN})
    fail("${cmd}\nfailed (${rc}):\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(query var)
  run(${ARGN})
  string(STRIP "${run_output}" value)
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# Fails unless TEXT holds each of the expected pieces.
function(expect_in what text)
  foreach(piece IN LISTS ARGN)
    string(FIND "${text}" "${piece}" at)
    if(at LESS 0)
      fail("${what} lacks '${piece}':\n${text}")
    endif()
  endforeach()
endfunction()

set(changelog ${SOURCE_DIR}/cmake/debian/changelog)
query(version dpkg-parsechangelog -l ${changelog} -S Version)
if(NOT version MATCHES "^${VERSION}-[0-9]+$")
  fail("cmake/debian/changelog is at ${version}, the project at ${VERSION}")
endif()
query(arch dpkg-architecture -qDEB_HOST_ARCH)
query(triplet dpkg-architecture -qDEB_HOST_MULTIARCH)
set(libdir usr/lib/${triplet})
set(real libwzreg.so.${VERSION})
set(soname libwzreg.so.${SOVERSION})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env BUILD_DIR=${PACKAGE_BUILD}
  bash ${SOURCE_DIR}/scripts/package RESULT_VARIABLE rc OUTPUT_VARIABLE printed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("scripts/package failed (${rc}):\n${printed}${err}")
endif()
set(packages libwzreg1 libwzreg-data libwzreg-dev wzhost)
set(expected_output "")
foreach(package IN LISTS packages)
  set(package_arch ${arch})
  if(package STREQUAL libwzreg-data)
    set(package_arch all)
  endif()
  set(deb_${package} ${PACKAGE_BUILD}/${package}_${version}_${package_arch}.deb)
  list(APPEND expected_output ${deb_${package}})
  set(arch_${package} ${package_arch})
endforeach()
string(REPLACE "\n" ";" printed_debs "${printed}")
list(REMOVE_ITEM printed_debs "")
list(SORT printed_debs)
list(SORT expected_output)
if(NOT printed_debs STREQUAL expected_output)
  fail("scripts/package printed\n${printed}\nnot the packages ${expected_output}")
endif()

# What each package holds besides its own copyright, changelog and lintian
# overrides: exactly these files and links.
set(files_libwzreg1 "./${libdir}/${real}" "./${libdir}/${soname} -> ${real}")
set(files_libwzreg-dev ./usr/include/wzreg.h "./${libdir}/libwzreg.so -> ${soname}"
  ./${libdir}/pkgconfig/wzreg.pc ./${libdir}/cmake/wzreg/wzregConfig.cmake
  ./${libdir}/cmake/wzreg/wzregConfigVersion.cmake ./${libdir}/cmake/wzreg/wzregTargets.cmake
  ./${libdir}/cmake/wzreg/wzregTargets-none.cmake)
set(files_wzhost ./usr/bin/wzhost ./usr/share/man/man1/wzhost.1.gz)
# The pages: every file of every language folder the package's build
# assembled, in the shared folder the wizard looks in.
set(files_libwzreg-data "")
set(locales "")
file(GLOB entries LIST_DIRECTORIES true ${PACKAGE_BUILD}/resources/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${entry}/Webdepot)
    cmake_path(GET entry FILENAME locale)
    list(APPEND locales ${locale})
    file(GLOB_RECURSE pages RELATIVE ${entry} ${entry}/*)
    foreach(page IN LISTS pages)
      list(APPEND files_libwzreg-data "./usr/share/Morvane Shared/Vorn/${locale}/${page}")
    endforeach()
  endif()
endforeach()
if(NOT "en-US" IN_LIST locales OR NOT "de-DE" IN_LIST locales)
  fail("the package's build assembled the language folders '${locales}', not en-US and de-DE")
endif()

set(depends_libwzreg1 "libwzreg-data (= ${version})" "xdg-utils" "libqt5webkit5 "
  "libqt5widgets5 " "libqt5network5 " "libqt5qml5 " "libglib2.0-0 " "libc6 ")
set(depends_libwzreg-dev "libwzreg1 (= ${version})")
set(depends_wzhost "libwzreg1 (= ${version})" "libc6 ")
set(section_libwzreg1 libs)
set(section_libwzreg-data misc)
set(section_libwzreg-dev libdevel)
set(section_wzhost misc)

# base-files makes the /usr/local tree in its maintainer script, without
# listing it: a package that lists one of these folders takes it away when
# it goes. None may list anything below /usr/local at all.
set(base_files_made /usr/local /usr/local/share /usr/local/share/man /usr/local/bin
  /usr/local/games /usr/local/lib /usr/local/include /usr/local/sbin /usr/local/src
  /usr/local/etc)
set(base_files_postinst /var/lib/dpkg/info/base-files.postinst)
if(EXISTS ${base_files_postinst})
  file(STRINGS ${base_files_postinst} made REGEX "^[ \t]*install_local_dir[ \t]+/")
  foreach(line IN LISTS made)
    string(REGEX REPLACE "^[ \t]*install_local_dir[ \t]+([^ \t]+).*" "\\1" folder "${line}")
    list(APPEND base_files_made ${folder})
  endforeach()
endif()
list(REMOVE_DUPLICATES base_files_made)

file(READ ${SOURCE_DIR}/cmake/debian/copyright copyright_source)
file(READ ${changelog} changelog_source)
foreach(package IN LISTS packages)
  set(deb ${deb_${package}})

  run(dpkg-deb -f ${deb} Package Version Architecture Section Priority Maintainer)
  set(expected_fields "Package: ${package}\nVersion: ${version}\nArchitecture: ${arch_${package}}\n"
    "Section: ${section_${package}}\nPriority: optional\nMaintainer: Morvane <support@morvane.com>\n")
  string(JOIN "" expected_fields ${expected_fields})
  if(NOT run_output STREQUAL expected_fields)
    fail("${package}'s control fields are\n${run_output}not\n${expected_fields}")
  endif()
  run(dpkg-deb -f ${deb} Depends)
  expect_in("${package}'s Depends" "${run_output}" ${depends_${package}})

  # A wrapped description: a summary, then lines that begin with a space,
  # none longer than 80 columns.
  run(dpkg-deb -f ${deb} Description)
  string(REGEX REPLACE "\n$" "" description "${run_output}")
  # A list of lines; the description's own semicolons become commas.
  string(REPLACE ";" "," lines "${description}")
  string(REPLACE "\n" ";" lines "${lines}")
  list(LENGTH lines count)
  if(count LESS 3)
    fail("${package}'s description has no long part:\n${description}")
  endif()
  list(POP_FRONT lines summary)
  foreach(line IN LISTS summary lines)
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      fail("${package}'s description has a line of ${length} columns: ${line}")
    endif()
  endforeach()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^ [^ ]")
      fail("${package}'s description has a line that does not begin with one space: '${line}'")
    endif()
  endforeach()

  # Its files and links, and the folders it lists.
  run(dpkg-deb -c ${deb})
  string(REPLACE "\n" ";" entries "${run_output}")
  set(listed "")
  set(folders "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^([dl-])[^ ]+ +[^ ]+ +[0-9]+ +[^ ]+ +[^ ]+ +(.*)$")
      set(path "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 STREQUAL "d")
        string(REGEX REPLACE "/$" "" path "${path}")
        list(APPEND folders "${path}")
      else()
        list(APPEND listed "${path}")
      endif()
      if(path MATCHES "^\\./usr/local(/|$)")
        fail("${package} installs below /usr/local: ${path}")
      endif()
    elseif(NOT entry STREQUAL "")
      fail("${package}: unexpected entry in its contents: ${entry}")
    endif()
  endforeach()
  foreach(folder IN LISTS base_files_made)
    if(".${folder}" IN_LIST folders)
      fail("${package} lists ${folder}, which base-files makes")
    endif()
  endforeach()
  set(expected ${files_${package}} ./usr/share/doc/${package}/copyright
    ./usr/share/doc/${package}/changelog.Debian.gz ./usr/share/lintian/overrides/${package})
  list(SORT expected)
  list(SORT listed)
  if(NOT listed STREQUAL expected)
    string(REPLACE ";" "\n" listed "${listed}")
    string(REPLACE ";" "\n" expected "${expected}")
    fail("${package} holds\n${listed}\nnot\n${expected}")
  endif()

  set(root ${WORK}/${package})
  run(dpkg-deb -x ${deb} ${root})
  run(dpkg-deb -e ${deb} ${root}/DEBIAN)
  file(READ ${root}/usr/share/doc/${package}/copyright copyright)
  if(NOT copyright STREQUAL copyright_source OR NOT copyright MATCHES
      "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n")
    fail("${package}'s copyright is not cmake/debian/copyright in the machine-readable form:\n${copyright}")
  endif()
  run(gzip -dc ${root}/usr/share/doc/${package}/changelog.Debian.gz)
  if(NOT run_output STREQUAL changelog_source)
    fail("${package}'s changelog.Debian.gz is not cmake/debian/changelog")
  endif()

  # ldconfig through the trigger only: no maintainer script may run it.
  file(GLOB control RELATIVE ${root}/DEBIAN ${root}/DEBIAN/*)
  list(SORT control)
  set(expected_control control md5sums)
  if(package STREQUAL libwzreg1)
    set(expected_control control md5sums shlibs symbols triggers)
  endif()
  if(NOT control STREQUAL expected_control)
    fail("${package}'s control member holds '${control}', not '${expected_control}'")
  endif()
endforeach()

set(runtime ${WORK}/libwzreg1/DEBIAN)
file(READ ${runtime}/triggers triggers)
if(NOT triggers STREQUAL "activate-noawait ldconfig\n")
  fail("libwzreg1's triggers are not the ldconfig trigger alone: ${triggers}")
endif()
file(READ ${runtime}/shlibs shlibs)
if(NOT shlibs STREQUAL "libwzreg ${SOVERSION} libwzreg1 (>= ${VERSION})\n")
  fail("unexpected shlibs file: ${shlibs}")
endif()
file(STRINGS ${runtime}/symbols symbols)
list(GET symbols 0 symbols_header)
if(NOT symbols_header STREQUAL "${soname} libwzreg1 #MINVER#")
  fail("unexpected symbols file header: ${symbols_header}")
endif()
list(FILTER symbols INCLUDE REGEX "^ ")
list(LENGTH symbols symbol_count)
if(NOT symbol_count EQUAL 13 OR NOT " WZVoluntaryRegistration@Base 1.0" IN_LIST symbols)
  fail("the symbols file does not list the thirteen exports: ${symbols}")
endif()

# The development files point at the system's folders.
file(READ ${WORK}/libwzreg-dev/${libdir}/pkgconfig/wzreg.pc pc)
expect_in("wzreg.pc" "${pc}" "prefix=/usr\n" "libdir=\${prefix}/lib/${triplet}\n"
  "includedir=\${prefix}/include\n" "Version: ${VERSION}\n")

# Hardened: full RELRO with bind-now, the stack protector, and checked libc
# calls where the compiler can check (the host's printing); the host needs no
# run path to find the library in the loader's own folder.
foreach(binary IN ITEMS libwzreg1/${libdir}/${real} wzhost/usr/bin/wzhost)
  set(file ${WORK}/${binary})
  run(readelf -dW ${file})
  expect_in("${binary}'s dynamic section" "${run_output}" "BIND_NOW")
  if(run_output MATCHES "R(UN)?PATH")
    fail("${binary} carries a run path:\n${run_output}")
  endif()
  run(readelf -lW ${file})
  expect_in("${binary}'s program headers" "${run_output}" "GNU_RELRO")
  run(readelf --dyn-syms -W ${file})
  expect_in("${binary}'s symbols" "${run_output}" " __stack_chk_fail@")
  if(binary MATCHES "wzhost$")
    expect_in("${binary}'s symbols" "${run_output}" " __fprintf_chk@")
  endif()
  run(readelf --debug-dump=info ${file})
  if(NOT run_output STREQUAL "")
    fail("${binary} is not stripped")
  endif()
endforeach()

find_program(LINTIAN lintian)
if(LINTIAN)
  set(debs "")
  foreach(package IN LISTS packages)
    list(APPEND debs ${deb_${package}})
  endforeach()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${debs}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
    fail("lintian finds fault with the packages (${rc}):\n${out}${err}")
  endif()
  message(STATUS "lintian: no error, no warning")
else()
  message(STATUS "lintian is not installed (scripts/setup installs it); not run")
endif()
message(STATUS "packages: ${printed_debs}")
