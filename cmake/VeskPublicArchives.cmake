# The two libraries a user links, vesk_cli_parse::grammar and vesk_cli_parse::case_runner, each as
# one archive that holds one object: the library's own static library and every static library
# of this project that it links, linked together, with every symbol made local but those that
# the installed headers declare (VeskLinkPublicObject.cmake). The project's libraries are built with hidden symbols and
# the installed headers ask for the default visibility around their declarations, so the
# interface is exactly what those headers declare. A consumer's own functions of any name
# (vesk::concat, a C function case_thread_main) can neither collide with the library's helpers
# nor replace them, and the two archives carry no symbol in common.

# The static libraries of this project that `target` links, itself included, in `parts_var`, and
# whatever else it links (the thread library) in `externals_var`.
function(_vesk_archive_parts target parts_var externals_var)
  set(parts ${${parts_var}})
  set(externals ${${externals_var}})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND parts ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
  else()
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(link IN LISTS links)
    if(link MATCHES "^::@")  # the directory markers of links made in another directory
      continue()
    endif()
    if(TARGET ${link})
      get_target_property(imported ${link} IMPORTED)
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      if(NOT imported)
        if(NOT link IN_LIST parts)
          _vesk_archive_parts(${link} parts externals)
        endif()
        continue()
      endif()
    endif()
    if(link AND NOT link IN_LIST externals)
      list(APPEND externals ${link})
    endif()
  endforeach()
  set(${parts_var} ${parts} PARENT_SCOPE)
  set(${externals_var} ${externals} PARENT_SCOPE)
endfunction()

# Makes vesk_cli_parse::<export_name> (target vesk_cli_parse_<export_name>, archive
# libvesk_cli_parse_<export_name>.a) from the static library `root` and what it links, and
# installs it. Called once every library is declared.
function(vesk_public_archive export_name root)
  if(WIN32)
    # A Windows object file has no hidden symbols to tell the interface by: there the library
    # is its own static library, with the ones it links beside it.
    add_library(vesk_cli_parse::${export_name} ALIAS ${root})
    return()
  endif()
  set(parts "")
  set(externals "")
  _vesk_archive_parts(${root} parts externals)
  set(object "${PROJECT_BINARY_DIR}/public_archives/${export_name}.o")
  set(archives "")
  set(include_dirs "")
  foreach(part IN LISTS parts)
    set_target_properties(${part} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ gives inline variables a binding of their own ("unique") that stays global whatever
      # their visibility; as plain weak symbols, the hidden ones become local with the rest.
      target_compile_options(${part} PRIVATE -fno-gnu-unique)
    endif()
    list(APPEND archives "$<TARGET_FILE:${part}>")
    get_target_property(dirs ${part} VESK_PUBLIC_INCLUDE_DIRS)
    if(dirs)
      list(APPEND include_dirs ${dirs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  foreach(tool CMAKE_LINKER CMAKE_READELF CMAKE_OBJCOPY)
    if(NOT ${tool})
      message(FATAL_ERROR "the public archives need ${tool}: a linker, readelf and objcopy")
    endif()
  endforeach()
  string(JOIN "|" archive_list ${archives})
  set(script "${PROJECT_SOURCE_DIR}/cmake/VeskLinkPublicObject.cmake")
  add_custom_command(
    OUTPUT "${object}"
    COMMAND "${CMAKE_COMMAND}" "-DLINKER=${CMAKE_LINKER}" "-DREADELF=${CMAKE_READELF}"
            "-DOBJCOPY=${CMAKE_OBJCOPY}" "-DOUTPUT=${object}" "-DARCHIVES=${archive_list}"
            -P "${script}"
    DEPENDS ${parts} "${script}"
    COMMENT "The public archive ${export_name}: ${parts}"
    VERBATIM)
  set(target vesk_cli_parse_${export_name})
  add_library(${target} STATIC "${object}")
  set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX EXPORT_NAME ${export_name})
  foreach(dir IN LISTS include_dirs)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${dir}>)
  endforeach()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  target_link_libraries(${target} INTERFACE ${externals})
  add_library(vesk_cli_parse::${export_name} ALIAS ${target})
  if(VESK_INSTALL)
    install(TARGETS ${target} EXPORT vesk_cli_parse_targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  endif()
endfunction()
