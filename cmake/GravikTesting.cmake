# gravik_add_qtest(<name> <sources...>): a Qt Test executable linked with the library and the
# test support library, run offscreen by CTest.
set(GRAVIK_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "QTEST_FUNCTION_TIMEOUT=120000"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(GRAVIK_SANITIZE)
  set(GRAVIK_CONSUMER_FLAGS "-fsanitize=address,undefined")
else()
  set(GRAVIK_CONSUMER_FLAGS "")
endif()

function(gravik_add_qtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE gravik gravik_testsupport Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    GRAVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GRAVIK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    GRAVIK_INSTALLATION_DIR="${GRAVIK_INSTALLATION_DIR}"
    GRAVIK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_dependencies(${name} gravik_installation)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${GRAVIK_TEST_ENV}")
endfunction()
