# Usage: cmake -DLIBRARY=<path to libwzreg.so> -P check_exports.cmake
set(expected
  WZCreateInstance WZReleaseInstance WZResetAttributes WZSetUserInfo WZSetProductInfo
  WZSetResourceLocation WZSetRegisterInfo WZSetUsage WZSetNoDynamic WZSetNoMarketingQuestion
  WZSetRegDataPath WZSetParentPID WZVoluntaryRegistration)

execute_process(COMMAND nm -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${err}")
endif()

# Each line is "<address> <type> <name>"; keep the names.
string(REPLACE "\n" ";" lines "${out}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ ]+)$")
    list(APPEND found "${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_1 STREQUAL "T")
      message(FATAL_ERROR "${CMAKE_MATCH_2} is exported as '${CMAKE_MATCH_1}', not as a function")
    endif()
  endif()
endforeach()

list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  set(extra ${found})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${found})
  message(FATAL_ERROR "exported symbols differ\n  unexpected: ${extra}\n  missing: ${missing}")
endif()
message(STATUS "exactly the thirteen functions are exported")
