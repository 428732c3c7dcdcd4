# phonics_add_test(NAME LABEL SOURCES... LIBS ... [PROPERTIES ...] [FILTER GTEST_FILTER])
# One GoogleTest executable per test folder; every case is registered with CTest under LABEL. FILTER, when given
# and not empty, registers only the cases that gtest filter selects.
function(phonics_add_test name label)
  cmake_parse_arguments(T "" "FILTER" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Tests may include anything they test, and their own support headers under tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main phonics_warnings)
  # CTest names a parameterised case as gtest does (its index, or the name its suite's generator gives it,
  # see tests/ReadableParamName.h); the "pretty" names would paste in what the parameter prints, which for
  # most structs is a dump of its bytes hundreds of columns wide.
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER ${T_FILTER})
  endif()
  gtest_discover_tests(${name}
    ${filter}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${label} ${T_PROPERTIES})
endfunction()
