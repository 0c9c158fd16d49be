# One layering probe, run by ctest as `cmake -P`: builds SEEN_TARGET, the probe of HEADER from a
# library that may see it, which must build, so that the header exists and the probe can fail;
# then, when HIDDEN_TARGET is set, the probe of the same header from a library that must not see
# it, which must fail for want of that header and for no other reason.
foreach(variable BUILD_DIR HEADER SEEN_TARGET)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_probe.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${SEEN_TARGET}
                RESULT_VARIABLE seen_status OUTPUT_VARIABLE seen_output ERROR_VARIABLE seen_output)
if(NOT seen_status EQUAL 0)
  message(FATAL_ERROR "${HEADER} is not found from the library that should see it "
                      "(${SEEN_TARGET}):\n${seen_output}")
endif()
if(NOT HIDDEN_TARGET)
  return()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${HIDDEN_TARGET}
                RESULT_VARIABLE hidden_status OUTPUT_VARIABLE hidden_output
                ERROR_VARIABLE hidden_output)
if(hidden_status EQUAL 0)
  message(FATAL_ERROR "${HEADER} is found from ${HIDDEN_TARGET}, which must not see it")
endif()
string(FIND "${hidden_output}" "${HEADER}: No such file or directory" gcc_missing)
string(FIND "${hidden_output}" "'${HEADER}' file not found" clang_missing)
if(gcc_missing EQUAL -1 AND clang_missing EQUAL -1)
  message(FATAL_ERROR "${HIDDEN_TARGET} failed, but not for want of ${HEADER}:\n${hidden_output}")
endif()
message(STATUS "${HEADER}: found from ${SEEN_TARGET}, not from ${HIDDEN_TARGET}")
