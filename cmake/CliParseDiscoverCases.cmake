# cli_parse_discover_cases: registers every case of a cli_parse runner as a CTest test of its own.
#
#   cli_parse_discover_cases(TARGET
#                            [EXTRA_ARGS arg ...]
#                            [TEST_PREFIX prefix]
#                            [TEST_SUFFIX suffix]
#                            [WORKING_DIRECTORY dir]
#                            [TEST_LIST variable]
#                            [PROPERTIES name value ...]
#                            [XML_OUTPUT_DIR dir]
#                            [DISCOVERY_TIMEOUT seconds]
#                            [DISCOVERY_MODE POST_BUILD|PRE_TEST])
#
# TARGET is an executable target of the build or an imported one (vesk_cli_parse::cli_parse).
# The cases are listed with the runner's own listing, when ctest runs (PRE_TEST, the default: the
# executable need not exist when CMake configures) or right after the target is built
# (POST_BUILD: a listing that fails fails the build; for a target of this build only). Either way
# ctest lists again whenever the executable differs from the one listed (its path, size or
# modification time) or the registration changed. Each case becomes the test
# <TEST_PREFIX><case name><TEST_SUFFIX>, which runs `<runner> --exact <EXTRA_ARGS> -- <case name>`
# (after "--" a name is a name, also one spelt like an option) in
# WORKING_DIRECTORY (default: the current binary directory; the listing runs there too). A case
# that the runner reports as ignored is registered too and shows as skipped; a case expected to
# stop passes when it stops, as the runner decides. Every test carries the label of the kind that
# the listing names ("test"), and the PROPERTIES given. With XML_OUTPUT_DIR, each test gets
# XML_OUTPUT_FILE=<dir>/<test name>.xml in its environment (beside the items of an ENVIRONMENT among
# the PROPERTIES), and the runner writes the test's junit file there. When ctest reads the tests,
# the variable TEST_LIST (default <TARGET>_TESTS) holds their names as a CMake list, except names
# that a list cannot hold (square brackets that do not pair, a trailing backslash). A listing that fails (a status other than 0, or a line that is not a
# listed case) stops ctest with the runner's own error output instead of registering nothing.
# DISCOVERY_TIMEOUT (whole seconds, default 5) bounds each listing.
#
# Every argument reaches the generated scripts as exactly the text given, whatever it holds
# (brackets, semicolons, quotes, `$`, line feeds): EXTRA_ARGS "[" "--skip" "]" are three
# arguments of the test. Generator expressions are not evaluated in them.
include_guard(GLOBAL)
# The function keeps the policies of this CMake version, whatever those of the calling project.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/CliParseAddCases.cmake")

function(cli_parse_discover_cases target)
  # The arguments are read one by one from ARGV<n>: a list of them would merge "[" "a" "]" into
  # one item, since CMake's lists do not split inside square brackets.
  set(single_keywords TEST_PREFIX TEST_SUFFIX WORKING_DIRECTORY TEST_LIST XML_OUTPUT_DIR
                      DISCOVERY_TIMEOUT DISCOVERY_MODE)
  foreach(keyword IN LISTS single_keywords)
    unset(arg_${keyword})
  endforeach()
  set(keyword "")
  set(extra_args "")
  set(properties "")
  set(property_items 0)
  set(environment "")
  set(index 1)
  while(index LESS ARGC)
    set(argument "${ARGV${index}}")
    math(EXPR index "${index} + 1")
    if(argument IN_LIST single_keywords OR argument STREQUAL "EXTRA_ARGS"
       OR argument STREQUAL "PROPERTIES")
      if(keyword IN_LIST single_keywords)
        message(FATAL_ERROR "cli_parse_discover_cases: ${keyword} needs a value")
      endif()
      set(keyword "${argument}")
      continue()
    endif()
    _cli_parse_quoted(quoted "${argument}")
    if(keyword STREQUAL "EXTRA_ARGS")
      string(APPEND extra_args " ${quoted}")
    elseif(keyword STREQUAL "PROPERTIES")
      # ENVIRONMENT is kept apart: the tests' own XML_OUTPUT_FILE joins its items.
      math(EXPR odd "${property_items} % 2")
      if(odd AND property_name STREQUAL "ENVIRONMENT")
        set(environment "${argument}")
      elseif(odd)
        _cli_parse_quoted(quoted_name "${property_name}")
        string(APPEND properties " ${quoted_name} ${quoted}")
      else()
        set(property_name "${argument}")
      endif()
      math(EXPR property_items "${property_items} + 1")
    elseif(keyword STREQUAL "")
      message(FATAL_ERROR "cli_parse_discover_cases: unknown argument \"${argument}\"")
    else()
      set(arg_${keyword} "${argument}")
      set(keyword "")
    endif()
  endwhile()
  if(keyword IN_LIST single_keywords)
    message(FATAL_ERROR "cli_parse_discover_cases: ${keyword} needs a value")
  endif()

  if(NOT TARGET "${target}")
    message(FATAL_ERROR "cli_parse_discover_cases: \"${target}\" is not a target")
  endif()
  math(EXPR odd "${property_items} % 2")
  if(odd)
    message(FATAL_ERROR "cli_parse_discover_cases: PROPERTIES takes pairs of name and value")
  endif()
  if(NOT DEFINED arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 5)
  elseif(NOT arg_DISCOVERY_TIMEOUT MATCHES "^0*[1-9][0-9]*$")
    message(FATAL_ERROR "cli_parse_discover_cases: DISCOVERY_TIMEOUT takes a whole number of "
                        "seconds above 0 (was \"${arg_DISCOVERY_TIMEOUT}\")")
  endif()
  if(NOT DEFINED arg_DISCOVERY_MODE)
    set(arg_DISCOVERY_MODE PRE_TEST)
  elseif(NOT arg_DISCOVERY_MODE MATCHES "^(POST_BUILD|PRE_TEST)$")
    message(FATAL_ERROR "cli_parse_discover_cases: DISCOVERY_MODE takes POST_BUILD or PRE_TEST "
                        "(was \"${arg_DISCOVERY_MODE}\")")
  endif()
  get_target_property(imported "${target}" IMPORTED)
  if(arg_DISCOVERY_MODE STREQUAL "POST_BUILD" AND imported)
    message(FATAL_ERROR "cli_parse_discover_cases: DISCOVERY_MODE POST_BUILD lists the cases "
                        "after ${target} is built, but ${target} is imported, not built here: "
                        "use DISCOVERY_MODE PRE_TEST")
  endif()
  if("${arg_WORKING_DIRECTORY}" STREQUAL "")
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  foreach(directory IN ITEMS WORKING_DIRECTORY XML_OUTPUT_DIR)
    if(NOT "${arg_${directory}}" STREQUAL "" AND NOT IS_ABSOLUTE "${arg_${directory}}")
      set(arg_${directory} "${CMAKE_CURRENT_BINARY_DIR}/${arg_${directory}}")
    endif()
  endforeach()
  if("${arg_TEST_LIST}" STREQUAL "")
    set(arg_TEST_LIST "${target}_TESTS")
  endif()

  # One set of files per call, also when one target is registered twice.
  string(MAKE_C_IDENTIFIER "${target}" file_stem)
  get_property(calls DIRECTORY PROPERTY _CLI_PARSE_DISCOVER_CALLS)
  if(NOT calls)
    set(calls 0)
  endif()
  math(EXPR next "${calls} + 1")
  set_property(DIRECTORY PROPERTY _CLI_PARSE_DISCOVER_CALLS ${next})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${file_stem}_cases_${calls}")

  # The executable's path is the only generated text; every other piece of the registration is
  # written as it was given, into a script that ctest includes and a POST_BUILD step runs.
  file(GENERATE OUTPUT "${base}_executable.txt" CONTENT "$<TARGET_FILE:${target}>")
  # Found beside this file, not through a variable of the directory that included it: the caller
  # may be a parent project of that directory.
  _cli_parse_quoted(add_cases "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CliParseAddCases.cmake")
  set(call "include(${add_cases})\ncli_parse_add_cases(\"\${CMAKE_CURRENT_LIST_FILE}\"")
  foreach(name IN ITEMS base arg_TEST_PREFIX arg_TEST_SUFFIX arg_WORKING_DIRECTORY arg_TEST_LIST
                        arg_XML_OUTPUT_DIR arg_DISCOVERY_TIMEOUT extra_args properties environment)
    _cli_parse_quoted(quoted "${${name}}")
    string(APPEND call "\n  ${quoted}")
  endforeach()
  file(WRITE "${base}_refresh.cmake" "${call})\n")
  _cli_parse_quoted(refresh "${base}_refresh.cmake")
  _cli_parse_quoted(tests "${base}_tests.cmake")
  file(WRITE "${base}_include.cmake" "include(${refresh})\ninclude(${tests})\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
  if(arg_DISCOVERY_MODE STREQUAL "POST_BUILD")
    add_custom_command(
      TARGET ${target} POST_BUILD
      BYPRODUCTS "${base}_tests.cmake" "${base}_tests.stamp"
      COMMAND "${CMAKE_COMMAND}" -P "${base}_refresh.cmake"
      COMMENT "Listing the cases of ${target}"
      VERBATIM)
  endif()
endfunction()

cmake_policy(POP)
