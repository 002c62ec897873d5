# TAVRIK_SANITIZE builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding ends the program with an error.
# TAVRIK_FUZZERS (clang only) builds the libFuzzer fuzzers of tests/fuzz,
# and for them instruments every library for coverage.
option(TAVRIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(tavrik_fuzzers_default OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND TAVRIK_SANITIZE)
  set(tavrik_fuzzers_default ON)
endif()
option(TAVRIK_FUZZERS "Build the libFuzzer fuzzers (needs clang)" ${tavrik_fuzzers_default})

if(TAVRIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVRIK_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIK_FUZZERS needs clang's libFuzzer (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The clock's busy waits run many thousand rounds per simulated millisecond
  # and the simulated bench answers every port access: counting their
  # coverage would make one run on the bench take seconds and tell nothing
  # about the program. The chip folder reader is outside input and keeps it.
  file(GLOB tavrik_uncounted CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*/*.cpp)
  list(FILTER tavrik_uncounted EXCLUDE REGEX "/chip_folder\\.cpp$")
  list(APPEND tavrik_uncounted ${CMAKE_CURRENT_SOURCE_DIR}/platform/clock.cpp)
  set_source_files_properties(${tavrik_uncounted} PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()
