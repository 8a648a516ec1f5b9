# With Ninja, moc reruns only when a file it already parsed changes, so a
# header that appears later (a new file from a merge) would be compiled
# without its moc code in an existing build folder. When the globbed source
# list of a target changes, drop its autogen stamp so moc runs again.
function(wz_refresh_autogen_on_new_files target)
  string(SHA1 digest "${ARGN}")
  set(record ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_sources.sha1)
  set(previous "")
  if(EXISTS ${record})
    file(READ ${record} previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${record} "${digest}")
  endif()
endfunction()
