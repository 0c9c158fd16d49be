# cli_parse_check_compatibility: a CTest test that fails when vesk's grammar breaks command lines
# that a committed model of an earlier grammar accepted.
#
#   cli_parse_check_compatibility(NAME test_name
#                                 MODEL committed_model.json
#                                 [NEW new_model.json]
#                                 [ACCEPT accepted_differences.txt]
#                                 [TOOL vesk_grammar_target]
#                                 [FORMAT text|json|markdown])
#
# The test runs `vesk-grammar diff MODEL [NEW] [--accept ACCEPT] --format FORMAT`: it passes
# when no breaking difference is left that ACCEPT does not name, and fails on one (status 1, the
# report on standard output with a witness for each proven break) or on a model or accept file
# that is not valid (status 2). NEW defaults to the tool's built-in grammar. TOOL is an
# executable target (default: vesk_cli_parse::vesk-grammar of the installed package, or this
# build's vesk-grammar). MODEL, NEW and ACCEPT are taken relative to the current source directory.
# FORMAT defaults to text.
include_guard(GLOBAL)

function(cli_parse_check_compatibility)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;MODEL;NEW;ACCEPT;TOOL;FORMAT" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cli_parse_check_compatibility: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required NAME MODEL)
    if(NOT arg_${required})
      message(FATAL_ERROR "cli_parse_check_compatibility: ${required} is required")
    endif()
  endforeach()
  if(NOT arg_TOOL)
    if(TARGET vesk_cli_parse::vesk-grammar)
      set(arg_TOOL vesk_cli_parse::vesk-grammar)
    elseif(TARGET vesk-grammar)
      set(arg_TOOL vesk-grammar)
    else()
      message(FATAL_ERROR "cli_parse_check_compatibility: no vesk-grammar target; give TOOL or "
                          "find_package(vesk_cli_parse) first")
    endif()
  endif()
  if(NOT TARGET ${arg_TOOL})
    message(FATAL_ERROR "cli_parse_check_compatibility: TOOL ${arg_TOOL} is not a target")
  endif()
  if(NOT arg_FORMAT)
    set(arg_FORMAT text)
  endif()
  if(NOT arg_FORMAT MATCHES "^(text|json|markdown)$")
    message(FATAL_ERROR "cli_parse_check_compatibility: FORMAT is text, json or markdown, not "
                        "\"${arg_FORMAT}\"")
  endif()
  set(command "$<TARGET_FILE:${arg_TOOL}>" diff --format "${arg_FORMAT}")
  foreach(file MODEL NEW ACCEPT)
    if(arg_${file})
      get_filename_component(path "${arg_${file}}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(NOT EXISTS "${path}")
        message(FATAL_ERROR "cli_parse_check_compatibility: ${file} ${path} does not exist")
      endif()
      set(path_${file} "${path}")
    endif()
  endforeach()
  list(APPEND command "--" "${path_MODEL}")
  if(path_NEW)
    list(APPEND command "${path_NEW}")
  endif()
  if(path_ACCEPT)
    list(INSERT command 4 --accept "${path_ACCEPT}")
  endif()
  add_test(NAME "${arg_NAME}" COMMAND ${command})
endfunction()
