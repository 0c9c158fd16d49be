# `cpack -G DEB` in a build directory: two Debian packages, one per install component
# (VeskInstall.cmake), each with the copyright and changelog files that Debian's policy asks for.
#   vesk-cli-parse          (component runtime)      the executables, their manual pages, vesk's
#                                                    manual page and completions
#   libvesk-cli-parse-dev   (component development)  the public headers, the static libraries and
#                                                    the CMake package with the discovery module;
#                                                    depends on vesk-cli-parse of the same version
set(VESK_PACKAGE_CONTACT "cli_parse maintainers <cli-parse@vesk.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")
set(VESK_DEBIAN_DEV_PACKAGE_NAME "lib${VESK_DEBIAN_PACKAGE_NAME}-dev")

# Debian keeps changelogs compressed at the highest level and without a time stamp (-n), so that
# the package stays the same from build to build.
set(changelog "${PROJECT_SOURCE_DIR}/packaging/changelog")
set(changelog_gz "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/packaging")
execute_process(COMMAND gzip -9n -c "${changelog}" OUTPUT_FILE "${changelog_gz}"
                RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${changelog}")
endif()

# Each package carries its own copyright, changelog and lintian overrides.
foreach(component_package IN ITEMS "runtime|${VESK_DEBIAN_PACKAGE_NAME}"
                                   "development|${VESK_DEBIAN_DEV_PACKAGE_NAME}")
  string(REGEX REPLACE "\\|.*" "" component "${component_package}")
  string(REGEX REPLACE ".*\\|" "" package "${component_package}")
  set(doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}")
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${changelog_gz}"
          DESTINATION ${doc_dir} COMPONENT ${component})
  set(overrides "${PROJECT_SOURCE_DIR}/packaging/${package}.lintian-overrides")
  if(EXISTS "${overrides}")
    install(FILES "${overrides}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            RENAME ${package} COMPONENT ${component})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VESK_DEBIAN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_CONTACT}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VESK_DEBIAN_PACKAGE_NAME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "conformance cases of the vesk command line, with their runner")
# One line of the extended description per line here: Debian keeps them under 80 characters.
string(JOIN "\n" CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "${CPACK_COMPONENT_RUNTIME_DESCRIPTION}"
  "cli_parse runs the conformance cases of the command-line grammar of vesk,"
  "a messaging tool for coding agents, and reports them in the format asked"
  "for. vesk-parse feeds words to the same grammar;"
  "vesk-grammar prints vesk's completions, manual page and reference from it.")
# The dependencies on shared libraries come from the executables themselves (none for the
# static release build).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${VESK_DEBIAN_DEV_PACKAGE_NAME})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${VESK_DEBIAN_PACKAGE_NAME} (= ${PROJECT_VERSION})")
string(JOIN "\n" CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "conformance cases of the vesk command line - development files"
  "The CMake package vesk_cli_parse: the imported executables of vesk-cli-parse"
  "and cli_parse_discover_cases(), which registers the cases with CTest, with"
  "the public headers and the static libraries of the runner and the grammar.")

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
# vesk's zsh completion goes where Debian's zsh looks for packaged completions.
set(CPACK_VESK_ZSH_COMPLETION_DIR "${VESK_ZSH_COMPLETION_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/VeskDebianZshCompletion.cmake")
include(CPack)
