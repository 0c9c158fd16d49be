# Runs TOOL (a page or completion generator, or gzip for a compressed page) with the
# comma-separated WORDS and writes its standard output to OUTPUT; fails the build when the tool
# fails. EMULATOR, when set, runs a generator of a cross build (Wine for Windows executables).
string(REPLACE "," ";" words "${WORDS}")
execute_process(COMMAND ${EMULATOR} "${TOOL}" ${words} OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "${TOOL} ${words} failed: ${status}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
