# cmake -P: links the archives ARCHIVES ("|" between them) into the one relocatable object OUTPUT
# and makes local every hidden symbol of it, so that no name of the libraries' own code is
# visible to a consumer. LINKER, READELF and OBJCOPY name the tools.
#
# One kind of hidden symbol stays global: the weak ones that name nothing of this project, such
# as DW.ref.__gxx_personality_v0 (the exception tables' pointer to the C++ runtime) or clang's
# __clang_call_terminate. Each lives in a section group that every C++ object may carry under the
# same name; the final link keeps one such group and drops the others, so a local copy in a
# dropped group would leave this object's tables pointing at nothing.
foreach(variable LINKER READELF OBJCOPY OUTPUT ARCHIVES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "VeskLinkPublicObject.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "|" ";" archives "${ARCHIVES}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${errors}")
  endif()
endfunction()

set(whole "${OUTPUT}.whole")
run("${LINKER}" -r -o "${whole}" --whole-archive ${archives} --no-whole-archive)

execute_process(COMMAND "${READELF}" -sW "${whole}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} -sW ${whole}: ${status}")
endif()
# "  Num: Value Size Type Bind Vis Ndx Name", one symbol a line.
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(hidden "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +[A-Z_]+ +([A-Z_]+) +HIDDEN +([A-Z0-9]+) +([^ ]+)$"
         matched "${line}")
  set(binding "${CMAKE_MATCH_1}")
  set(section "${CMAKE_MATCH_2}")
  set(name "${CMAKE_MATCH_3}")
  if(NOT matched OR section STREQUAL "UND" OR binding STREQUAL "LOCAL")
    continue()
  endif()
  if(binding STREQUAL "WEAK" AND (name MATCHES "^DW\\.ref\\." OR NOT name MATCHES "vesk"))
    continue()
  endif()
  string(APPEND hidden "${name}\n")
endforeach()
file(WRITE "${OUTPUT}.local" "${hidden}")
run("${OBJCOPY}" "--localize-symbols=${OUTPUT}.local" "${whole}" "${OUTPUT}")
file(REMOVE "${whole}" "${OUTPUT}.local")
