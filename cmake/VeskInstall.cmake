# Installing the libraries with their headers, the executables with their manual pages and the
# CMake package vesk_cli_parse, and using the package's discovery module from this build tree.
# Every installed file belongs to one of two components, which the Debian packages follow
# (VeskDebianPackage.cmake): `runtime` (the executables, their manual pages, vesk's completions)
# and `development` (headers, static libraries and the CMake package).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VESK_PACKAGE_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/vesk_cli_parse")
set(VESK_DEBIAN_PACKAGE_NAME "vesk-cli-parse")

set(VESK_WRITE_OUTPUT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VeskWriteOutput.cmake")

# Installs the executable `target` into the binary directory and adds it to the package as the
# imported target vesk_cli_parse::<target>. Every installed tool of the project calls this.
function(vesk_install_executable target)
  if(VESK_INSTALL)
    install(TARGETS ${target} EXPORT vesk_cli_parse_targets
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
  endif()
endfunction()

# The manual page `page`(1): the whole standard output of the executable target `generator`
# run with WORDS at build time (SOURCE_DATE_EPOCH, when set, dates it), written to
# <current binary dir>/<page>.1, compressed as Debian's policy asks (-9, and -n keeps the time
# stamp out so that every build makes the same bytes) and installed with the executables.
function(vesk_install_man_page page generator)
  string(JOIN "," words ${ARGN})
  set(roff "${CMAKE_CURRENT_BINARY_DIR}/${page}.1")
  add_custom_command(
    OUTPUT "${roff}"
    COMMAND ${CMAKE_COMMAND} "-DTOOL=$<TARGET_FILE:${generator}>" "-DWORDS=${words}"
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            "-DOUTPUT=${roff}" -P "${VESK_WRITE_OUTPUT_SCRIPT}"
    DEPENDS ${generator} "${VESK_WRITE_OUTPUT_SCRIPT}"
    COMMENT "${generator} ${ARGN}: ${page}.1"
    VERBATIM)
  add_custom_command(
    OUTPUT "${roff}.gz"
    COMMAND ${CMAKE_COMMAND} "-DTOOL=gzip" "-DWORDS=-9n,-c,${roff}" "-DOUTPUT=${roff}.gz"
            -P "${VESK_WRITE_OUTPUT_SCRIPT}"
    DEPENDS "${roff}" "${VESK_WRITE_OUTPUT_SCRIPT}"
    COMMENT "gzip: ${page}.1.gz"
    VERBATIM)
  add_custom_target(${page}_man_page ALL DEPENDS "${roff}.gz")
  if(VESK_INSTALL)
    install(FILES "${roff}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
  endif()
endfunction()

# The discovery and compatibility modules, for this project's own tests.
include(${CMAKE_CURRENT_LIST_DIR}/CliParseDiscoverCases.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CliParseCheckCompatibility.cmake)

# Called once every executable has been declared: the package's config, version and target files,
# installed and also written into the build tree, where find_package(vesk_cli_parse) finds them
# through vesk_cli_parse_DIR=<build directory>.
function(vesk_install_package)
  set(module_dir "${PROJECT_SOURCE_DIR}/cmake")
  if(NOT VESK_INSTALL)
    return()
  endif()
  # Every public header folder, installed as it is: <prefix>/include/vesk/...
  get_property(header_dirs GLOBAL PROPERTY VESK_PUBLIC_HEADER_DIRS)
  list(REMOVE_DUPLICATES header_dirs)
  foreach(dir IN LISTS header_dirs)
    install(DIRECTORY "${dir}/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development
            FILES_MATCHING PATTERN "*.hpp")
  endforeach()
  install(EXPORT vesk_cli_parse_targets NAMESPACE vesk_cli_parse::
          FILE vesk_cli_parse-targets.cmake DESTINATION ${VESK_PACKAGE_CONFIG_DIR}
          COMPONENT development)
  export(EXPORT vesk_cli_parse_targets NAMESPACE vesk_cli_parse::
         FILE "${PROJECT_BINARY_DIR}/vesk_cli_parse-targets.cmake")
  configure_package_config_file("${module_dir}/vesk_cli_parse-config.cmake.in"
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config.cmake"
    INSTALL_DESTINATION ${VESK_PACKAGE_CONFIG_DIR})
  # The static libraries serve consumers of this architecture only.
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/vesk_cli_parse-config-version.cmake"
    COMPATIBILITY SameMajorVersion)
  foreach(module CliParseDiscoverCases.cmake CliParseAddCases.cmake CliParseCheckCompatibility.cmake)
    configure_file("${module_dir}/${module}" "${PROJECT_BINARY_DIR}/${module}" COPYONLY)
  endforeach()
  install(FILES
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config.cmake"
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config-version.cmake"
    "${module_dir}/CliParseDiscoverCases.cmake"
    "${module_dir}/CliParseAddCases.cmake"
    "${module_dir}/CliParseCheckCompatibility.cmake"
    DESTINATION ${VESK_PACKAGE_CONFIG_DIR} COMPONENT development)
endfunction()
