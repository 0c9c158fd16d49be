# Run by ctest, through the file that cli_parse_discover_cases generates: lists the runner's cases
# and writes the add_test calls for them (see CliParseDiscoverCases.cmake). Defines functions
# only, so that the discovery module can include it for _cli_parse_bracketed.
include_guard(GLOBAL)

# The listed cases as "name: kind" items of `out_var`; a failing listing stops ctest with the
# runner's own error output.
function(_cli_parse_listing out_var executable timeout)
  string(JOIN " " arguments --list -q ${ARGN})
  execute_process(
    COMMAND "${executable}" --list -q ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT ${timeout})
  if(NOT status STREQUAL "0")
    # Indented lines are shown as they are, not refilled: the runner's error line stays whole.
    string(STRIP "${errors}" errors)
    string(REPLACE "\n" "\n  " errors "${errors}")
    message(FATAL_ERROR
      "Listing the cases of ${executable} (${arguments}) failed with status ${status}:\n"
      "  ${errors}")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  set(lines "")
  if(NOT listing STREQUAL "")
    string(REPLACE "\n" ";" lines "${listing}")
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^ ]+: [a-z]+$")
      message(FATAL_ERROR
        "Listing the cases of ${executable} (${arguments}) gave a line that names no case: "
        "\"${line}\"")
    endif()
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# The items as bracket arguments, which keep every character, separators and empty items too.
function(_cli_parse_bracketed out_var)
  set(text "")
  foreach(item IN LISTS ARGN)
    string(APPEND text " [==[${item}]==]")
  endforeach()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Lists the cases of `executable` and writes their tests to `tests_file`; `extra_args_var` and
# `properties_var` name the variables that hold EXTRA_ARGS and PROPERTIES.
function(cli_parse_add_cases executable include_file tests_file test_prefix timeout
         extra_args_var properties_var)
  if(NOT EXISTS "${executable}")
    # Not built yet: one test that fails and says so, as ctest does for a missing command.
    file(WRITE "${tests_file}" "add_test([==[${test_prefix}NOT_BUILT]==] [==[${executable}]==])\n")
    return()
  endif()
  # The listing is taken again when the executable or the registration changed since the last.
  if(EXISTS "${tests_file}"
     AND NOT "${executable}" IS_NEWER_THAN "${tests_file}"
     AND NOT "${include_file}" IS_NEWER_THAN "${tests_file}")
    return()
  endif()
  file(REMOVE "${tests_file}")

  _cli_parse_listing(listed "${executable}" "${timeout}")
  _cli_parse_listing(ignored_lines "${executable}" "${timeout}" --ignored)
  set(ignored "")
  foreach(line IN LISTS ignored_lines)
    string(REGEX REPLACE ": [a-z]+$" "" name "${line}")
    list(APPEND ignored "${name}")
  endforeach()

  _cli_parse_bracketed(extra_args ${${extra_args_var}})
  _cli_parse_bracketed(properties ${${properties_var}})
  set(content "")
  foreach(line IN LISTS listed)
    string(REGEX MATCH "^(.*): ([a-z]+)$" matched "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(test "${test_prefix}${name}")
    string(APPEND content
      "add_test([==[${test}]==] [==[${executable}]==] --exact [==[${name}]==]${extra_args})\n"
      "set_tests_properties([==[${test}]==] PROPERTIES LABELS [==[${kind}]==]${properties})\n")
    list(FIND ignored "${name}" ignored_at)
    if(NOT ignored_at EQUAL -1)
      # An ignored case runs to the summary "0 passed; 0 failed; 1 ignored" with status 0.
      string(APPEND content
        "set_tests_properties([==[${test}]==] PROPERTIES SKIP_REGULAR_EXPRESSION "
        "[==[ok\\. 0 passed; 0 failed; 1 ignored;]==])\n")
    endif()
  endforeach()
  file(WRITE "${tests_file}" "${content}")
endfunction()
