# phonics_add_test(NAME LABEL SOURCES... LIBS ...)
# One GoogleTest executable per test folder; every case is registered with CTest under LABEL.
function(phonics_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Tests may include anything they test, and their own support headers under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main phonics_warnings)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} ${T_PROPERTIES})
endfunction()
