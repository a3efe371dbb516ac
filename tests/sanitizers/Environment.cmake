# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest in a sanitizer build: the options every test process inherits, so that a plain
# ctest there fails on a leak or on undefined behaviour. Options already in the environment win.
set(_supp "${CMAKE_CURRENT_LIST_DIR}")
if(NOT DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1")
endif()
if(NOT DEFINED ENV{LSAN_OPTIONS})
  set(ENV{LSAN_OPTIONS} "suppressions=${_supp}/lsan.supp:print_suppressions=0")
endif()
if(NOT DEFINED ENV{UBSAN_OPTIONS})
  set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
endif()
