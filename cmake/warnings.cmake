# Every C++ target of the tree, tests and benchmarks included, is built with
# the same warnings. TAVRIK_WERROR turns them into errors.
set(tavrik_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(TAVRIK_WERROR)
  list(APPEND tavrik_warning_flags -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${tavrik_warning_flags}>")
