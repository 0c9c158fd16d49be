# The functions and data that a run reaches, placed side by side at the start of an executable's
# code and data sections.
#
# A process maps its program file page by page as it first touches it, and the kernel maps the
# 64 KiB around each touched page at once. cli_parse's start and its usual runs reach about 500
# functions spread over 1.5 MiB of code (the runner's, the grammar's, the C and C++ runtimes'),
# one new window for every few functions: a run of one case took 13 page faults more than with
# those functions next to each other, and 0.04 to 0.06 ms of its 0.6.
#
# The data that a run reads and writes is ordered the same way, at the start of each data
# section, and the few sections of code that every start reaches besides (.init, .fini, and the
# stubs of the C library's string functions) go in front of the ordered functions
# (vesk_start_sections.ld). The order comes from a file of symbol names (scripts/link-order.sh
# writes it from profiles of the usual runs), and only lld links by such a file. Without lld, or
# where the link is not a static ELF one, the executable links as before: only its speed differs.
# `-z separate-code` keeps what the default linker does: no page holds both code and data.
include_guard(GLOBAL)
include(CheckLinkerFlag)

function(vesk_order_hot_functions target order_file)
  if(VESK_SANITIZE OR WIN32 OR APPLE)
    return()
  endif()
  check_linker_flag(CXX "-fuse-ld=lld" VESK_LINKER_LLD)
  if(NOT VESK_LINKER_LLD)
    message(STATUS "${target}: linked without the order of its hot functions (no lld)")
    return()
  endif()
  set(start_sections ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vesk_start_sections.ld)
  target_link_options(${target} PRIVATE -fuse-ld=lld -Wl,-z,separate-code
                      "-Wl,--symbol-ordering-file=${order_file}" -Wl,--no-warn-symbol-ordering
                      "-Wl,-T,${start_sections}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${order_file}" "${start_sections}")
  set_property(TARGET ${target} PROPERTY VESK_LINK_ORDER "${order_file}")
endfunction()
