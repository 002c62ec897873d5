# Every C++ target of the tree, tests and benchmarks included, is built with
# the same warnings; the AVR firmware built with avr-gcc (the example and the
# test files) with its own. TAVRIK_WERROR turns them into errors. Code from
# elsewhere (GoogleTest, Google Benchmark, Qt) is not built here: its headers
# come from imported targets as system headers, which warn about nothing.
set(tavrik_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
set(tavrik_avr_warning_flags -Wall -Wextra)
# At -O3 GCC 12 warns falsely in the std::string and std::vector code it
# inlines: -Wrestrict on operator+ with a literal first (nothing overlaps) and
# -Wstringop-overflow on an insert into an empty vector (the vector has grown).
# Known faults of that compiler's range analysis; they stopped Release builds
# with warnings as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND tavrik_warning_flags -Wno-restrict -Wno-stringop-overflow)
endif()
if(TAVRIK_WERROR)
  list(APPEND tavrik_warning_flags -Werror)
  list(APPEND tavrik_avr_warning_flags -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${tavrik_warning_flags}>")
