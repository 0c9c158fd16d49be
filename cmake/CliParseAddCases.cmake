# Run by ctest, and by a POST_BUILD step, through the script that cli_parse_discover_cases writes:
# lists the runner's cases and writes the add_test calls for them (see
# CliParseDiscoverCases.cmake). Defines functions only, so that the discovery module can include
# it for _cli_parse_quoted.
include_guard(GLOBAL)
# The functions keep the policies of this CMake version wherever they are called from: ctest reads
# the generated scripts with no policy set at all.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

# `text` as one argument of a CMake script that evaluates to exactly `text`: a bracket argument
# whose closing bracket the text does not hold, or, for what a bracket argument cannot keep (a
# carriage return, which a line ending would absorb; a leading line feed, which is dropped), a
# quoted argument with every special character escaped.
function(_cli_parse_quoted out_var text)
  if(text MATCHES "\r" OR text MATCHES "^\n")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "$" "\\$" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out_var} "\"${text}\"" PARENT_SCOPE)
    return()
  endif()
  # The first closing bracket of `=` signs found after the text must be the one appended: a text
  # that ends in "]=" would otherwise close "]=]" early.
  string(LENGTH "${text}" length)
  set(equals "")
  string(FIND "${text}]]" "]]" closing)
  while(NOT closing EQUAL length)
    string(APPEND equals "=")
    string(FIND "${text}]${equals}]" "]${equals}]" closing)
  endwhile()
  set(${out_var} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

# Moves the first line of the text in `rest_var`, whose every line ends in a line feed, into
# `line_var`. A listing is read this way, never as a CMake list, which would split a name at a
# semicolon and join lines inside square brackets.
function(_cli_parse_pop_line rest_var line_var)
  string(FIND "${${rest_var}}" "\n" end)
  string(SUBSTRING "${${rest_var}}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${${rest_var}}" ${end} -1 rest)
  set(${line_var} "${line}" PARENT_SCOPE)
  set(${rest_var} "${rest}" PARENT_SCOPE)
endfunction()

# The listed cases as "name: kind" lines, one per line with a line feed after each; a failing
# listing stops with the runner's own error output.
function(_cli_parse_listing out_var executable working_dir timeout)
  string(JOIN " " arguments --list -q ${ARGN})
  execute_process(
    COMMAND "${executable}" --list -q ${ARGN}
    WORKING_DIRECTORY "${working_dir}"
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
  if(NOT listing STREQUAL "" AND NOT listing MATCHES "\n$")
    string(APPEND listing "\n")
  endif()
  set(rest "${listing}")
  while(NOT rest STREQUAL "")
    _cli_parse_pop_line(rest line)
    if(NOT line MATCHES "^[^ \n]+: [a-z]+$")
      message(FATAL_ERROR
        "Listing the cases of ${executable} (${arguments}) gave a line that names no case: "
        "\"${line}\"")
    endif()
  endwhile()
  set(${out_var} "${listing}" PARENT_SCOPE)
endfunction()

# What tells one executable and registration from another: the executable's path, size and
# modification time (a copy with an older time, `cp -p`, differs too), and the registering script.
function(_cli_parse_listing_stamp out_var executable registration)
  file(SIZE "${executable}" size)
  file(TIMESTAMP "${executable}" modified "%Y-%m-%dT%H:%M:%S.%f" UTC)
  file(SHA256 "${registration}" registration_hash)
  set(${out_var} "${executable}\n${size}\n${modified}\n${registration_hash}\n" PARENT_SCOPE)
endfunction()

# Lists the cases of the executable named in <base>_executable.txt and writes their tests to
# <base>_tests.cmake, unless the tests written last are for the same executable and registration.
# `extra_args` and `properties` are argument text, each item already quoted; `environment` is the
# value of the ENVIRONMENT property among the PROPERTIES, if any.
function(cli_parse_add_cases registration base test_prefix test_suffix working_dir test_list
         xml_output_dir timeout extra_args properties environment)
  file(READ "${base}_executable.txt" executable)
  set(tests_file "${base}_tests.cmake")
  set(stamp_file "${base}_tests.stamp")
  if(NOT xml_output_dir STREQUAL "")
    file(MAKE_DIRECTORY "${xml_output_dir}")
  endif()
  _cli_parse_quoted(list_variable "${test_list}")
  if(NOT EXISTS "${executable}")
    # Not built yet: one test that fails and says so, as ctest does for a missing command.
    _cli_parse_quoted(test "${test_prefix}NOT_BUILT${test_suffix}")
    _cli_parse_quoted(command "${executable}")
    file(WRITE "${tests_file}" "add_test(${test} ${command})\nset(${list_variable} \"\")\n")
    file(REMOVE "${stamp_file}")
    return()
  endif()
  _cli_parse_listing_stamp(stamp "${executable}" "${registration}")
  if(EXISTS "${tests_file}" AND EXISTS "${stamp_file}")
    file(READ "${stamp_file}" listed_stamp)
    if(listed_stamp STREQUAL stamp)
      return()
    endif()
  endif()
  file(REMOVE "${tests_file}" "${stamp_file}")

  _cli_parse_listing(listed "${executable}" "${working_dir}" "${timeout}")
  _cli_parse_listing(ignored "${executable}" "${working_dir}" "${timeout}" --ignored)
  set(ignored "\n${ignored}")

  _cli_parse_quoted(command "${executable}")
  _cli_parse_quoted(directory "${working_dir}")
  set(content "")
  set(names "")
  set(rest "${listed}")
  while(NOT rest STREQUAL "")
    _cli_parse_pop_line(rest line)
    string(REGEX MATCH "^(.*): ([a-z]+)$" matched "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    _cli_parse_quoted(case "${name}")
    _cli_parse_quoted(test "${test_prefix}${name}${test_suffix}")
    # The name comes after "--": a case named like an option ("--list", "-q") is still a name.
    string(APPEND content
      "add_test(${test} ${command} --exact${extra_args} -- ${case})\n"
      "set_tests_properties(${test} PROPERTIES LABELS ${kind} WORKING_DIRECTORY ${directory}"
      "${properties})\n")
    string(FIND "${ignored}" "\n${name}: " ignored_at)
    if(NOT ignored_at EQUAL -1)
      # An ignored case runs to the summary "0 passed; 0 failed; 1 ignored" with status 0. The
      # property is a list: a bare ";" would split the expression into parts that match any run.
      string(APPEND content
        "set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "
        "[==[ok\\. 0 passed[;] 0 failed[;] 1 ignored[;]]==])\n")
    endif()
    set(test_environment "${environment}")
    if(NOT xml_output_dir STREQUAL "")
      # One more item of the ENVIRONMENT list, its semicolons escaped.
      set(file "${xml_output_dir}/${test_prefix}${name}${test_suffix}.xml")
      string(REPLACE ";" "\\;" file "${file}")
      if(NOT test_environment STREQUAL "")
        string(APPEND test_environment ";")
      endif()
      string(APPEND test_environment "XML_OUTPUT_FILE=${file}")
    endif()
    if(NOT test_environment STREQUAL "")
      _cli_parse_quoted(test_environment "${test_environment}")
      string(APPEND content
        "set_tests_properties(${test} PROPERTIES ENVIRONMENT ${test_environment})\n")
    endif()
    _cli_parse_list_item(names "${names}" "${test_prefix}${name}${test_suffix}")
  endwhile()
  _cli_parse_quoted(names "${names}")
  string(APPEND content "set(${list_variable} ${names})\n")
  file(WRITE "${tests_file}" "${content}")
  file(WRITE "${stamp_file}" "${stamp}")
endfunction()

# Appends `name` to the CMake list text `names`, its semicolons escaped; a name that a list cannot
# hold (square brackets that do not pair, which stop the list's splitting, or a trailing
# backslash, which would escape the separator) is left out.
function(_cli_parse_list_item out_var names name)
  string(REGEX REPLACE "[^[]" "" opening "${name}")
  string(REGEX REPLACE "[^]]" "" closing "${name}")
  string(LENGTH "${opening}" opening)
  string(LENGTH "${closing}" closing)
  if(NOT opening EQUAL closing OR name MATCHES "\\\\$")
    return()
  endif()
  string(REPLACE ";" "\\;" name "${name}")
  if(names STREQUAL "")
    set(${out_var} "${name}" PARENT_SCOPE)
  else()
    set(${out_var} "${names};${name}" PARENT_SCOPE)
  endif()
endfunction()

cmake_policy(POP)
