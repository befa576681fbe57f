# holdfire_test(NAME SOURCES file... LIBS lib...)
#
# One GoogleTest binary; each test runs with a data folder of its own under the build tree. The
# shared main (tests/TestMain.cpp) fails a test that leaves process-wide state to the next one.
function(holdfire_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  holdfire_warnings(${name})
  # Cases are named by their name generators, not by a print of their parameter.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "HOLDFIRE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}")
  set_property(GLOBAL APPEND PROPERTY HOLDFIRE_TEST_BINARIES "$<TARGET_FILE:${name}>")
endfunction()

# Writes build/<preset>/test-binaries.txt, one test binary a line, for scripts/test's whole runs.
function(holdfire_write_test_list)
  get_property(binaries GLOBAL PROPERTY HOLDFIRE_TEST_BINARIES)
  list(JOIN binaries "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-binaries.txt CONTENT "${lines}\n")
endfunction()

# holdfire_module(NAME PATH dir... [DEPS lib...] [LIBS lib...] [EXCLUDE file...])
#
# One static library from the .cpp files under src/<dir> for each dir, and, when tests/<dir>
# holds tests, one GoogleTest binary for them (test_<dir with / as _>). A module whose folders hold
# no sources yet becomes an interface library, so dependants still configure.
function(holdfire_module name)
  cmake_parse_arguments(M "" "" "PATH;DEPS;LIBS;EXCLUDE" ${ARGN})
  set(srcs "")
  foreach(dir ${M_PATH})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
    target_compile_definitions(${name} PUBLIC
      HOLDFIRE_ASSETS_DIR="${HOLDFIRE_RUNTIME_ASSETS}"
      HOLDFIRE_FONT_PATH="${HOLDFIRE_FONT}" HOLDFIRE_FONT_BOLD_PATH="${HOLDFIRE_FONT_BOLD}"
      GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
    holdfire_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_LIBS})
    target_compile_definitions(${name} INTERFACE
      HOLDFIRE_ASSETS_DIR="${HOLDFIRE_RUNTIME_ASSETS}"
      HOLDFIRE_FONT_PATH="${HOLDFIRE_FONT}" HOLDFIRE_FONT_BOLD_PATH="${HOLDFIRE_FONT_BOLD}"
      GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
  endif()

  if(HOLDFIRE_TESTS)
    foreach(dir ${M_PATH})
      file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
      if(tsrcs)
        string(REPLACE "/" "_" tname "test_${dir}")
        holdfire_test(${tname} SOURCES ${tsrcs} LIBS ${name})
      endif()
    endforeach()
  endif()
endfunction()
