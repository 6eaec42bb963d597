# Helpers shared by every folder's CMakeLists.txt.

# Warnings for our own code; third-party headers come in as system includes.
function(valtrino_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
endfunction()

# valtrino_library(<target> SOURCES ... [DEPS ...])
# A static library of one folder; the folder's parent is on the include path so
# that headers are included as "platform/types/Currency.h".
function(valtrino_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  valtrino_warnings(${target})
endfunction()

# valtrino_test(<name> SOURCES ... [DEPS ...] [DATABASE])
# One GoogleTest binary, one ctest entry. With DATABASE the binary links the
# test support, which gives it its own copy of the template database.
function(valtrino_test name)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  valtrino_warnings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DATABASE)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport_db GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport_main GTest::gtest GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    VALTRINO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VALTRINO_TEST_OUT="${CMAKE_BINARY_DIR}/test-output")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Sao_Paulo;LC_ALL=C.UTF-8"
    TIMEOUT 900)
endfunction()
