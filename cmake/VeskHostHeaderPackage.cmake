# find_package of a library that is headers alone (nlohmann_json) in a cross build: the building
# machine's package, seen through a prefix of its own under the build directory that holds its
# headers and its CMake files and nothing else. Found where it is installed, its include
# directory would be the building machine's /usr/include, whose C library headers are not the
# target's.
function(vesk_find_host_header_package package version header_dir)
  find_file(host_config "${package}Config.cmake"
            PATHS /usr/share/cmake/${package} /usr/lib/cmake/${package}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_path(host_include "${header_dir}" NO_CMAKE_FIND_ROOT_PATH)
  if(NOT host_config OR NOT host_include)
    message(FATAL_ERROR "${package}: its CMake files or its headers (${header_dir}) are not "
                        "installed on the building machine")
  endif()
  set(prefix "${PROJECT_BINARY_DIR}/host_header_packages/${package}")
  get_filename_component(config_dir "${host_config}" DIRECTORY)
  file(MAKE_DIRECTORY "${prefix}/include" "${prefix}/share/cmake")
  file(COPY "${config_dir}/" DESTINATION "${prefix}/share/cmake/${package}")
  string(REGEX REPLACE "/.*" "" top "${header_dir}")
  if(NOT EXISTS "${prefix}/include/${top}")
    file(CREATE_LINK "${host_include}/${top}" "${prefix}/include/${top}" SYMBOLIC)
  endif()
  find_package(${package} ${version} REQUIRED CONFIG PATHS "${prefix}/share/cmake/${package}"
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endfunction()
