# Each library compiles against an include root that holds its own headers and nothing else, so
# the build itself keeps the layers: a runner source that names a grammar or catalogue header
# does not compile. A root is a folder of the build tree with one link in it, <name> -> the
# layer's source folder, so headers keep their project-relative names ("runner/loop/run_loop.hpp"),
# in source locations too (the prefix map below).

# Adds the root that shows `source_dir` as <name>/ to `target`'s include path, for the target and
# for everything that links it (`scope` PUBLIC), or for the target alone (PRIVATE).
function(vesk_include_root target scope name source_dir)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${name}")
  if(NOT IS_SYMLINK "${root}/${name}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${source_dir}" "${root}/${name}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
  target_compile_options(${target} ${scope} $<BUILD_INTERFACE:-ffile-prefix-map=${root}/=>)
endfunction()

# The public headers of a library: its `include` folder, installed as they are under the
# prefix's include folder (vesk/...).
function(vesk_public_headers target include_dir)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${include_dir}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_property(GLOBAL APPEND PROPERTY VESK_PUBLIC_HEADER_DIRS "${include_dir}")
  set_property(TARGET ${target} APPEND PROPERTY VESK_PUBLIC_INCLUDE_DIRS "${include_dir}")
endfunction()
