# Every C++ target of the tree, tests and benchmarks included, is built with
# the same warnings; the AVR firmware built with avr-gcc (the example and the
# test files) with its own. TAVRIK_WERROR turns them into errors. Code from
# elsewhere (GoogleTest, Google Benchmark, Qt) is not built here: its headers
# come from imported targets as system headers, which warn about nothing.
set(tavrik_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
set(tavrik_avr_warning_flags -Wall -Wextra)
if(TAVRIK_WERROR)
  list(APPEND tavrik_warning_flags -Werror)
  list(APPEND tavrik_avr_warning_flags -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${tavrik_warning_flags}>")
