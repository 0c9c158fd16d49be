# Installing the libraries, their headers, the executables and the CMake package vesk_cli_parse,
# and using the package's discovery module from this build tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VESK_PACKAGE_CONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/vesk_cli_parse")
set(VESK_DEBIAN_PACKAGE_NAME "vesk-cli-parse")

# Installs the executable `target` into the binary directory and adds it to the package as the
# imported target vesk_cli_parse::<target>. Every installed tool of the project calls this.
function(vesk_install_executable target)
  if(VESK_INSTALL)
    install(TARGETS ${target} EXPORT vesk_cli_parse_targets
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# Adds the static library `target` to the package as vesk_cli_parse::<export_name>. The public
# targets are `grammar` and `case_runner`; the others (detail_...) are the archives those two
# link, exported only because a static library's dependencies must be.
function(vesk_library_export target export_name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  if(VESK_INSTALL)
    install(TARGETS ${target} EXPORT vesk_cli_parse_targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  endif()
endfunction()

# The discovery module, for this project's own tests.
include(${CMAKE_CURRENT_LIST_DIR}/CliParseDiscoverCases.cmake)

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
          FILE vesk_cli_parse-targets.cmake DESTINATION ${VESK_PACKAGE_CONFIG_DIR})
  export(EXPORT vesk_cli_parse_targets NAMESPACE vesk_cli_parse::
         FILE "${PROJECT_BINARY_DIR}/vesk_cli_parse-targets.cmake")
  configure_package_config_file("${module_dir}/vesk_cli_parse-config.cmake.in"
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config.cmake"
    INSTALL_DESTINATION ${VESK_PACKAGE_CONFIG_DIR})
  # The static libraries serve consumers of this architecture only.
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/vesk_cli_parse-config-version.cmake"
    COMPATIBILITY SameMajorVersion)
  foreach(module CliParseDiscoverCases.cmake CliParseAddCases.cmake)
    configure_file("${module_dir}/${module}" "${PROJECT_BINARY_DIR}/${module}" COPYONLY)
  endforeach()
  install(FILES
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config.cmake"
    "${PROJECT_BINARY_DIR}/vesk_cli_parse-config-version.cmake"
    "${module_dir}/CliParseDiscoverCases.cmake"
    "${module_dir}/CliParseAddCases.cmake"
    DESTINATION ${VESK_PACKAGE_CONFIG_DIR})
endfunction()
