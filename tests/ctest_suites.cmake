# Run after a test program is linked: lists its GoogleTest suites and writes
# the ctest tests that run them, one per suite ("FOLDER.Suite", all its cases
# in one process). A suite of more than SHARD_CASES cases is split into
# GoogleTest shards ("FOLDER.Suite[2/5]", every fifth case from the second
# on) so that its parts run side by side.
#
# Arguments (-D): TEST_EXECUTABLE, FOLDER, WORKING_DIR, ENVIRONMENT (a list),
# SHARD_CASES, CTEST_FILE (the file written).
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIR}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE listing_errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${listing_errors}")
endif()

# The listing: "Suite." on a line of its own, then each case indented; the
# printed type or value of a typed or parameterised case follows after '#'.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_of_${suite}" 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR "cases_of_${suite}" "${cases_of_${suite}} + 1")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites:\n${listing}")
endif()

# --gtest_brief prints only what failed: the case's name, its messages and
# what the program printed. Exit status 77 (test_main.cpp) is a suite whose
# every case was skipped.
set(script "")
function(add_suite_test name suite environment)
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " SKIP_RETURN_CODE 77 ENVIRONMENT [==[${environment}]==])\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  set(cases ${cases_of_${suite}})
  if(cases GREATER SHARD_CASES)
    math(EXPR shards "(${cases} + ${SHARD_CASES} - 1) / ${SHARD_CASES}")
    foreach(shard RANGE 1 ${shards})
      math(EXPR index "${shard} - 1")
      add_suite_test("${FOLDER}.${suite}[${shard}/${shards}]" "${suite}"
                     "${ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    add_suite_test("${FOLDER}.${suite}" "${suite}" "${ENVIRONMENT}")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
