# cli_parse_discover_cases: registers every case of a cli_parse runner as a CTest test of its own.
#
#   cli_parse_discover_cases(TARGET
#                            [EXTRA_ARGS arg ...]
#                            [TEST_PREFIX prefix]
#                            [PROPERTIES name value ...]
#                            [DISCOVERY_TIMEOUT seconds])
#
# TARGET is an executable target of the build or an imported one (vesk_cli_parse::cli_parse).
# The cases are listed when ctest runs, with the runner's own listing, so the executable need not
# exist when CMake configures; the listing is taken again whenever the executable changes. Each
# case becomes the test <TEST_PREFIX><case name>, which runs `<runner> --exact <case name>
# <EXTRA_ARGS>`. A case that the runner reports as ignored is registered too and shows as skipped;
# a case expected to stop passes when it stops, as the runner decides. Every test carries the
# label of the kind that the listing names ("test"), and the PROPERTIES given. A listing that
# fails (a status other than 0, or a line that is not a listed case) stops ctest with the
# runner's own error output instead of registering nothing. DISCOVERY_TIMEOUT (seconds, default
# 5) bounds each listing.
include_guard(GLOBAL)

set(_CLI_PARSE_ADD_CASES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CliParseAddCases.cmake")
include("${_CLI_PARSE_ADD_CASES_SCRIPT}")

function(cli_parse_discover_cases target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;DISCOVERY_TIMEOUT" "EXTRA_ARGS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cli_parse_discover_cases: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET "${target}")
    message(FATAL_ERROR "cli_parse_discover_cases: \"${target}\" is not a target")
  endif()
  if(NOT DEFINED arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 5)
  endif()
  list(LENGTH arg_PROPERTIES property_items)
  math(EXPR odd "${property_items} % 2")
  if(odd)
    message(FATAL_ERROR "cli_parse_discover_cases: PROPERTIES takes pairs of name and value")
  endif()

  # One pair of files per call, also when one target is registered twice.
  string(MAKE_C_IDENTIFIER "${target}" file_stem)
  get_property(calls DIRECTORY PROPERTY _CLI_PARSE_DISCOVER_CALLS)
  if(NOT calls)
    set(calls 0)
  endif()
  math(EXPR next "${calls} + 1")
  set_property(DIRECTORY PROPERTY _CLI_PARSE_DISCOVER_CALLS ${next})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${file_stem}_cases_${calls}")

  _cli_parse_bracketed(extra_args ${arg_EXTRA_ARGS})
  _cli_parse_bracketed(properties ${arg_PROPERTIES})
  # The lists travel in variables, so that no item can be mistaken for a keyword (a property
  # named TIMEOUT, say).
  set(content "include([==[${_CLI_PARSE_ADD_CASES_SCRIPT}]==])
set(_cli_parse_extra_args${extra_args})
set(_cli_parse_properties${properties})
cli_parse_add_cases(
  [==[$<TARGET_FILE:${target}>]==]
  [==[${base}_include.cmake]==]
  [==[${base}_tests.cmake]==]
  [==[${arg_TEST_PREFIX}]==]
  [==[${arg_DISCOVERY_TIMEOUT}]==]
  _cli_parse_extra_args
  _cli_parse_properties)
include([==[${base}_tests.cmake]==])
")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
