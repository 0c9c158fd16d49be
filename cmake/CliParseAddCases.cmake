# Run by ctest, through the file that cli_parse_discover_cases generates: lists the runner's cases
# and writes the add_test calls for them (see CliParseDiscoverCases.cmake).
include_guard(GLOBAL)

# The listed cases as "name: kind" items of `out_var`; a failing listing stops ctest with the
# runner's own error output.
function(_cli_parse_listing out_var executable timeout)
  execute_process(
    COMMAND "${executable}" --list -q ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT ${timeout})
  if(NOT status STREQUAL "0")
    string(STRIP "${errors}" errors)
    message(FATAL_ERROR
      "Listing the cases of ${executable} (--list -q ${ARGN}) failed with status ${status}:\n"
      "${errors}")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  set(lines "")
  if(NOT listing STREQUAL "")
    string(REPLACE "\n" ";" lines "${listing}")
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^ ]+: [a-z]+$")
      message(FATAL_ERROR
        "Listing the cases of ${executable} (--list -q ${ARGN}) gave a line that names no case: "
        "\"${line}\"")
    endif()
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

function(_cli_parse_quoted out_var)
  set(text "")
  foreach(item IN LISTS ARGN)
    string(APPEND text " [==[${item}]==]")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(cli_parse_add_cases)
  cmake_parse_arguments(PARSE_ARGV 0 arg ""
    "EXECUTABLE;INCLUDE_FILE;TESTS_FILE;TEST_PREFIX;TIMEOUT" "EXTRA_ARGS;PROPERTIES")

  if(NOT EXISTS "${arg_EXECUTABLE}")
    # Not built yet: one test that fails and says so, as ctest does for a missing command.
    file(WRITE "${arg_TESTS_FILE}"
      "add_test([==[${arg_TEST_PREFIX}NOT_BUILT]==] [==[${arg_EXECUTABLE}]==])\n")
    return()
  endif()
  # The listing is taken again when the executable or the registration changed since the last.
  if(EXISTS "${arg_TESTS_FILE}"
     AND NOT "${arg_EXECUTABLE}" IS_NEWER_THAN "${arg_TESTS_FILE}"
     AND NOT "${arg_INCLUDE_FILE}" IS_NEWER_THAN "${arg_TESTS_FILE}")
    return()
  endif()
  file(REMOVE "${arg_TESTS_FILE}")

  _cli_parse_listing(listed "${arg_EXECUTABLE}" "${arg_TIMEOUT}")
  _cli_parse_listing(ignored_lines "${arg_EXECUTABLE}" "${arg_TIMEOUT}" --ignored)
  set(ignored "")
  foreach(line IN LISTS ignored_lines)
    string(REGEX REPLACE ": [a-z]+$" "" name "${line}")
    list(APPEND ignored "${name}")
  endforeach()

  _cli_parse_quoted(extra_args ${arg_EXTRA_ARGS})
  _cli_parse_quoted(properties ${arg_PROPERTIES})
  set(content "")
  foreach(line IN LISTS listed)
    string(REGEX MATCH "^(.*): ([a-z]+)$" matched "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(test "${arg_TEST_PREFIX}${name}")
    string(APPEND content
      "add_test([==[${test}]==] [==[${arg_EXECUTABLE}]==] --exact [==[${name}]==]${extra_args})\n"
      "set_tests_properties([==[${test}]==] PROPERTIES LABELS [==[${kind}]==]${properties})\n")
    list(FIND ignored "${name}" ignored_at)
    if(NOT ignored_at EQUAL -1)
      # An ignored case runs to the summary "0 passed; 0 failed; 1 ignored" with status 0.
      string(APPEND content
        "set_tests_properties([==[${test}]==] PROPERTIES SKIP_REGULAR_EXPRESSION "
        "[==[ok\\. 0 passed; 0 failed; 1 ignored;]==])\n")
    endif()
  endforeach()
  file(WRITE "${arg_TESTS_FILE}" "${content}")
endfunction()
