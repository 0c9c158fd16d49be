# Run by CPack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS). Debian's zsh reads
# the completions of packages from /usr/share/zsh/vendor-completions; site-functions, the
# install's default, is the local administrator's place (under /usr/local, where zsh looks for
# it). So the package carries _vesk in vendor-completions. Each component is staged in a directory
# of its own; the completions belong to `runtime`.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/runtime${CPACK_PACKAGING_INSTALL_PREFIX}")
set(installed_dir "${staged}/${CPACK_VESK_ZSH_COMPLETION_DIR}")
set(package_dir "${staged}/share/zsh/vendor-completions")
if(NOT installed_dir STREQUAL package_dir AND EXISTS "${installed_dir}/_vesk")
  file(MAKE_DIRECTORY "${package_dir}")
  file(RENAME "${installed_dir}/_vesk" "${package_dir}/_vesk")
  # The directories the move left empty go too, up to share/zsh.
  while(NOT installed_dir STREQUAL "${staged}/share/zsh")
    file(GLOB left "${installed_dir}/*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${installed_dir}")
    get_filename_component(installed_dir "${installed_dir}" DIRECTORY)
  endwhile()
endif()
