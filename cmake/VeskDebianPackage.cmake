# `cpack -G DEB` in a build directory: the Debian package of what `cmake --install` installs, with
# the copyright and changelog files that Debian's policy asks for.
set(VESK_PACKAGE_CONTACT "cli_parse maintainers <cli-parse@vesk.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${VESK_DEBIAN_PACKAGE_NAME}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION ${doc_dir})
# The executables are linked statically on purpose (they start in a fraction of the time); the
# override tells lintian so.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides"
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${VESK_DEBIAN_PACKAGE_NAME})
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
install(FILES "${changelog_gz}" DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VESK_DEBIAN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "conformance cases of the vesk command line, with their runner")
# One line of the extended description per line here: Debian keeps them under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "cli_parse runs the 43 conformance cases of the command-line grammar of vesk,"
  "a messaging tool for coding agents, and reports them in the pretty, terse,"
  "json or junit format. vesk-parse feeds words to the same grammar. A CMake"
  "package registers the cases with CTest.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies on shared libraries come from the executables themselves (none for the
# static release build).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
# vesk's zsh completion goes where Debian's zsh looks for packaged completions.
set(CPACK_VESK_ZSH_COMPLETION_DIR "${VESK_ZSH_COMPLETION_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/VeskDebianZshCompletion.cmake")
include(CPack)
