# tavrik_fuses: the fuse tables written by cmake/fuse_tables.cmake at build
# time from avr-libc's headers, for each page-mode part of data/tavrik.ini,
# and the hand tables of fuses/.
find_path(AVR_LIBC_INCLUDE avr/io.h PATHS /usr/lib/avr/include /usr/avr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The page-mode parts (column 6 is 1) of the device list.
set(tavrik_device_list ${CMAKE_CURRENT_SOURCE_DIR}/data/tavrik.ini)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavrik_device_list})
file(STRINGS ${tavrik_device_list} device_lines REGEX "^AT")
set(TAVRIK_PAGE_MODE_PARTS "")
foreach(line ${device_lines})
  string(REGEX REPLACE "[\t;]+" ";" fields "${line}")
  list(GET fields 0 name)
  # A line naming parts that share a signature (ATmega8/8A): the first one's table.
  string(REGEX REPLACE "/.*" "" name "${name}")
  list(GET fields 5 mode)
  if(mode STREQUAL "1")
    list(APPEND TAVRIK_PAGE_MODE_PARTS ${name})
  endif()
endforeach()

# Parts avr-libc 2.0 has no header for, and the part whose header names
# their fuses: the ATmega328PB has the ATmega328P's fuse bits in the same places.
set(fuse_stand_ins ATmega328PB=ATmega328P)

# Runs cmake/fuse_tables.cmake for the page-mode parts: OUTPUT the files it
# writes, then its -D settings (TABLE or PROBE_DIR).
list(JOIN TAVRIK_PAGE_MODE_PARTS "," fuse_parts_arg)
function(tavrik_fuse_tables)
  cmake_parse_arguments(arg "" "COMMENT" "OUTPUT;SETTINGS" ${ARGN})
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DPARTS=${fuse_parts_arg} -DCXX=${CMAKE_CXX_COMPILER}
            -DAVR_INCLUDE=${AVR_LIBC_INCLUDE} -DSTAND_INS=${fuse_stand_ins} ${arg_SETTINGS} -P ${PROJECT_SOURCE_DIR}/cmake/fuse_tables.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/fuse_tables.cmake ${tavrik_device_list}
    COMMENT ${arg_COMMENT}
    VERBATIM)
endfunction()

set(fuse_table_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/fuse_table_parts.cpp)
tavrik_fuse_tables(OUTPUT ${fuse_table_cpp} SETTINGS -DTABLE=${fuse_table_cpp}
                   COMMENT "Fuse tables from avr-libc's headers")
tavrik_library(tavrik_fuses DIRS fuses)
target_sources(tavrik_fuses PRIVATE ${fuse_table_cpp})
