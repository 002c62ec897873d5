# Writes the fuse bit tables of the page-mode parts from avr-libc's device
# headers (cmake -P). Each part's header is run through the preprocessor with
# the part's macro (__AVR_ATmega328P__), so that io.h chooses the header and
# its conditions are resolved; -dD keeps the #define lines in their order.
#
#   -DPARTS=name,name...     the parts (device list names, avr-libc's spelling)
#   -DCXX=compiler           a C++ compiler used as the preprocessor
#   -DAVR_INCLUDE=dir        avr-libc's include folder (with avr/io.h)
#   -DTABLE=file.cpp         optional: the table for the fuses library
#   -DPROBE_DIR=dir          optional: per part fuse_probe_<part>.cpp for the tests,
#                            avr-libc's own values of the same names, compiled
#   -DSTAND_INS=part=other,...  optional: a part avr-libc has no header for, and
#                            the part whose header names its fuses (the same
#                            bits in the same places); used only while the
#                            part's own header is missing, and said so
#
# In the header, a byte's FUSE_<bit> lines come before its LFUSE_DEFAULT,
# HFUSE_DEFAULT or EFUSE_DEFAULT line: the bits before LFUSE_DEFAULT are the
# low byte's, those after it the high byte's, then the extended byte's.
cmake_minimum_required(VERSION 3.25)

# The ATmega324P header names CKSEL3..0 and SUT1..0 as one field SUT_CKSEL5..0;
# its datasheet names them CKSEL and SUT, as every other part does.
function(datasheet_bit_name header_name out)
  set(name ${header_name})
  if(name MATCHES "^SUT_CKSEL([0-5])$")
    set(n ${CMAKE_MATCH_1})
    if(n LESS 4)
      set(name CKSEL${n})
    else()
      math(EXPR n "${n} - 4")
      set(name SUT${n})
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The value of a *FUSE_DEFAULT expression: a number, or the AND of FUSE_ bits.
function(default_value expr out)
  string(REGEX MATCHALL "FUSE_[A-Z0-9_]+" names "${expr}")
  if(names)
    set(value 255)
    foreach(macro ${names})
      if(NOT DEFINED mask_${macro})
        message(FATAL_ERROR "${part}: ${macro} in a default is no fuse bit")
      endif()
      math(EXPR value "${value} & ${mask_${macro}}")
    endforeach()
  else()
    string(REGEX REPLACE "[() \tUuLl]" "" literal "${expr}")
    math(EXPR value "${literal}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(hex2 value out)
  math(EXPR v "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${v}" 2 -1 digits)
  string(TOUPPER "${digits}" digits)
  string(LENGTH "${digits}" len)
  if(len LESS 2)
    set(digits "0${digits}")
  endif()
  set(${out} "0x${digits}" PARENT_SCOPE)
endfunction()

set(bit_tables "")
set(part_rows "")
set(probe_names "")
string(REPLACE "," ";" PARTS "${PARTS}")
string(REPLACE "," ";" STAND_INS "${STAND_INS}")

# avr-libc's io.h preprocessed for `header_part`, into `out`.
function(preprocess_io_h header_part out)
  execute_process(
    COMMAND ${CXX} -x c++ -nostdinc -isystem ${AVR_INCLUDE} -D__AVR_${header_part}__ -dD -E ${AVR_INCLUDE}/avr/io.h
    OUTPUT_VARIABLE pre RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${header_part}: avr-libc's io.h does not preprocess: ${err}")
  endif()
  set(${out} "${pre}" PARENT_SCOPE)
endfunction()

foreach(part ${PARTS})
  set(header_part ${part})
  preprocess_io_h(${header_part} pre)
  if(NOT pre MATCHES "#define FUSE_MEMORY_SIZE")
    foreach(stand_in ${STAND_INS})
      if(stand_in MATCHES "^${part}=(.+)$")
        set(header_part ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT header_part STREQUAL part)
      message(STATUS "${part}: avr-libc has no header for it; its fuses are named as the ${header_part}'s")
      preprocess_io_h(${header_part} pre)
    endif()
  endif()
  set(stand_in_name "")
  if(NOT header_part STREQUAL part)
    set(stand_in_name ${header_part})
  endif()
  string(REPLACE ";" "," pre "${pre}")
  string(REPLACE "\n" ";" lines "${pre}")

  set(byte 0)
  set(size "")
  set(flash "")
  set(header "")
  set(file "")
  set(defaults 255 255 255)
  set(rows "")
  set(probe_rows "")
  foreach(macro IN LISTS part_macros)
    unset(mask_${macro})
  endforeach()
  set(part_macros "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^# [0-9]+ \"([^\"]+)\"")
      set(file ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#define FUSE_([A-Z0-9_]+)[ \t]+\\(unsigned char\\)~_BV\\(([0-7])\\)")
      set(macro FUSE_${CMAKE_MATCH_1})
      set(bit ${CMAKE_MATCH_2})
      datasheet_bit_name(${CMAKE_MATCH_1} name)
      math(EXPR mask_${macro} "255 & ~(1 << ${bit})")
      list(APPEND part_macros ${macro})
      string(APPEND rows "    {\"${name}\", ${byte}, ${bit}},\n")
      string(APPEND probe_rows "    {\"${name}\", ${macro}},\n")
    elseif(line MATCHES "^#define FUSE_MEMORY_SIZE[ \t]+([0-9]+)")
      set(size ${CMAKE_MATCH_1})
      get_filename_component(header "${file}" NAME)
    elseif(line MATCHES "^#define ([LHE])FUSE_DEFAULT[ \t]+(.*)$")
      set(which ${CMAKE_MATCH_1})
      default_value("${CMAKE_MATCH_2}" value)
      if(which STREQUAL "L")
        list(REMOVE_AT defaults 0)
        list(INSERT defaults 0 ${value})
        set(byte 1)
      elseif(which STREQUAL "H")
        list(REMOVE_AT defaults 1)
        list(INSERT defaults 1 ${value})
        set(byte 2)
      else()
        list(REMOVE_AT defaults 2)
        list(INSERT defaults 2 ${value})
        set(byte 3)
      endif()
    elseif(line MATCHES "^#define FLASHEND[ \t]+\\(?(0x[0-9A-Fa-f]+)")
      math(EXPR flash "${CMAKE_MATCH_1} + 1")
    endif()
  endforeach()
  if(size STREQUAL "" OR rows STREQUAL "" OR flash STREQUAL "")
    message(FATAL_ERROR "${part}: avr-libc's header names no fuse bits (FUSE_MEMORY_SIZE, FUSE_..., FLASHEND)")
  endif()

  list(GET defaults 0 low)
  list(GET defaults 1 high)
  list(GET defaults 2 ext)
  hex2(${low} low)
  hex2(${high} high)
  hex2(${ext} ext)
  string(APPEND bit_tables "constexpr FuseBit bits_${part}[] = {\n${rows}};\n")
  string(APPEND part_rows
         "    {\"${part}\", \"${header}\", \"${stand_in_name}\", ${flash}, ${size}, {${low}, ${high}, ${ext}}, bits_${part}},\n")

  if(PROBE_DIR)
    set(probe_part_macro "")
    if(stand_in_name)
      set(probe_part_macro "#undef __AVR_${part}__\n#define __AVR_${header_part}__")
    endif()
    set(ext_expr "0xFF")
    if(size GREATER 2)
      set(ext_expr "EFUSE_DEFAULT")
    endif()
    file(CONFIGURE OUTPUT ${PROBE_DIR}/fuse_probe_${part}.cpp CONTENT
"// Generated from avr-libc's header of the ${header_part}: its own fuse values,
// evaluated by the compiler.
${probe_part_macro}
#include <avr/io.h>
#include \"fuse_probe.h\"

namespace {
const ProbeBit bits[] = {
${probe_rows}};
}

extern const FuseProbe fuse_probe_${part};
const FuseProbe fuse_probe_${part} = {
    \"${part}\", FUSE_MEMORY_SIZE, {LFUSE_DEFAULT, HFUSE_DEFAULT, ${ext_expr}}, bits, sizeof bits / sizeof bits[0]};
" @ONLY)
    list(APPEND probe_names ${part})
  endif()
endforeach()

if(TABLE)
  file(CONFIGURE OUTPUT ${TABLE} CONTENT
"// Generated by cmake/fuse_tables.cmake from avr-libc's device headers.
#include \"fuses/fuse_table.h\"

namespace tavrik::fuses {
namespace {

${bit_tables}
constexpr PartFuses parts[] = {
${part_rows}};

} // namespace

std::span<const PartFuses> part_fuse_tables() { return parts; }

} // namespace tavrik::fuses
" @ONLY)
endif()

if(PROBE_DIR)
  set(externs "")
  set(refs "")
  foreach(part ${probe_names})
    string(APPEND externs "extern const FuseProbe fuse_probe_${part};\n")
    string(APPEND refs "    &fuse_probe_${part},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROBE_DIR}/fuse_probes.cpp CONTENT
"// Generated: every part's avr-libc fuse values.
#include \"fuse_probe.h\"

${externs}
const FuseProbe* const fuse_probes[] = {
${refs}};
const unsigned fuse_probe_count = sizeof fuse_probes / sizeof fuse_probes[0];
" @ONLY)
endif()
