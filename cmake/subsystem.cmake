# gts_core_library(NAME [DEPS ...]): the Qt-free core of a subsystem, from the .cpp files at the
# top of the calling folder. New files are picked up when the build is configured again.
function(gts_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# gts_test_suite(NAME [ONE_PROCESS] [TIMING FILTER] [ENVIRONMENT VAR=value ...] [DEPS ...]): one
# test program from the test_*.cpp files of the calling folder, each test registered with ctest and
# labelled NAME (ctest -L NAME runs one program's tests). Tests run with HOME and the XDG folders
# pointed at a fresh temporary folder (tests/support/test_main.cpp) and the given environment.
# ONE_PROCESS registers the whole program as one ctest test, for suites whose start-up is costly
# (a web engine), so that it is paid once.
# TIMING labels "timing" the tests that wait for a time (timers, time-outs, page loads, process
# start-up), which scripts/two_core_check.sh repeats on a loaded machine: a gtest filter such as
# "Suite.*:Other.Test", or ALL for every test of the program.
function(gts_test_suite name)
  cmake_parse_arguments(ARG "ONE_PROCESS" "TIMING" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  set(environment "GTS_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "GTS_BINARY_DIR=${PROJECT_BINARY_DIR}"
    ${ARG_ENVIRONMENT})
  if(ARG_ONE_PROCESS)
    set(labels ${name})
    if(ARG_TIMING)
      list(APPEND labels timing)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${labels}")
    return()
  endif()
  # The discovery's PROPERTIES lose every list item past the first, so the environment and the
  # labels are set by a script of our own that ctest runs after the discovery's.
  if(NOT ARG_TIMING)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_untimed)
  else()
    set(filter "${ARG_TIMING}")
    if(ARG_TIMING STREQUAL "ALL")
      set(filter "*")
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${filter}"
        TEST_LIST ${name}_untimed)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${filter}"
      TEST_LIST ${name}_timed)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_test_properties.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${name}_untimed)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${name}\"\n"
    "    ENVIRONMENT \"${environment}\")\n"
    "endforeach()\n"
    "foreach(test IN LISTS ${name}_timed)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${name};timing\"\n"
    "    ENVIRONMENT \"${environment}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# gts_ui_library(NAME [DEPS ...]): the Qt widgets code of a subsystem, from the .cpp files of the
# calling folder (a subsystem's ui/ folder). Only these targets link Qt Widgets.
function(gts_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(${name} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QWidget>
    <QtWidgets/QDialog> <QtWidgets/QPushButton> <QtWidgets/QLabel>)
endfunction()
