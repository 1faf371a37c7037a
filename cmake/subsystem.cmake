# gts_core_library(NAME [DEPS ...]): the Qt-free core of a subsystem, from the .cpp files at the
# top of the calling folder. New files are picked up when the build is configured again.
function(gts_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# gts_test_suite(NAME [ONE_PROCESS [SHARDS N]] [TIMING FILTER] [APART FILTER]
# [ENVIRONMENT VAR=value ...] [DEPS ...]): one
# test program from the test_*.cpp files of the calling folder, each test registered with ctest and
# labelled NAME (ctest -L NAME runs one program's tests). Tests run with HOME and the XDG folders
# pointed at a fresh temporary folder (tests/support/test_main.cpp) and the given environment.
# ONE_PROCESS registers the whole program as one ctest test, for suites whose start-up is costly
# (a web engine), so that it is paid once. SHARDS N registers it as N ctest tests instead,
# NAME_1of3 and so on, each running every Nth of the program's tests in a process of its own
# (gtest's sharding), so that a long program pays its start-up N times but runs on N cores at
# once, none of its parts holding up the rest.
# TIMING labels "timing" the tests that wait for a time (timers, time-outs, page loads, process
# start-up), which scripts/two_core_check.sh repeats on a loaded machine: a gtest filter such as
# "Suite.*:Other.Test", or ALL for every test of the program.
# APART leaves the tests of a gtest filter out of the registration (of a ONE_PROCESS program, out
# of its process or shards), for the caller to register in parts with gts_test_part.
function(gts_test_suite name)
  cmake_parse_arguments(ARG "ONE_PROCESS" "TIMING;SHARDS;APART" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  # The test framework's headers, and the widgets' for a program of window tests, are compiled once
  # for the program rather than once a file, where the program has files enough to pay for it.
  list(LENGTH sources files)
  if(files GREATER 3)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <filesystem>)
    if(ui_test_support IN_LIST ARG_DEPS)
      target_precompile_headers(${name} PRIVATE <QtWidgets/QApplication> <QtWidgets/QWidget>
        <QtWidgets/QDialog> <QtWidgets/QPushButton> <QtTest/QTest>)
    endif()
  endif()
  set(environment "GTS_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "GTS_BINARY_DIR=${PROJECT_BINARY_DIR}"
    ${ARG_ENVIRONMENT})
  if(ARG_ONE_PROCESS)
    set(labels ${name})
    if(ARG_TIMING)
      list(APPEND labels timing)
    endif()
    set(command ${name})
    if(ARG_APART)
      list(APPEND command --gtest_filter=-${ARG_APART})
      set_property(TARGET ${name} PROPERTY GTS_TEST_ENVIRONMENT "${environment}")
    endif()
    if(NOT ARG_SHARDS)
      add_test(NAME ${name} COMMAND ${command})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${labels}")
      return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(shard ${name}_${number}of${ARG_SHARDS})
      add_test(NAME ${shard} COMMAND ${command})
      set_tests_properties(${shard} PROPERTIES LABELS "${labels}" ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
    return()
  endif()
  # The discovery's PROPERTIES lose every list item past the first, so the environment and the
  # labels are set by a script of our own that ctest runs after the discovery's.
  set(untimed "*")
  set(timed "")
  if(ARG_TIMING)
    set(timed "${ARG_TIMING}")
    if(ARG_TIMING STREQUAL "ALL")
      set(timed "*")
      set(untimed "")
    else()
      set(untimed "-${ARG_TIMING}")
    endif()
  endif()
  if(ARG_APART)
    foreach(list untimed timed)
      if("${${list}}" MATCHES "-")
        set(${list} "${${list}}:${ARG_APART}")
      elseif(NOT "${${list}}" STREQUAL "")
        set(${list} "${${list}}-${ARG_APART}")
      endif()
    endforeach()
    set_property(TARGET ${name} PROPERTY GTS_TEST_ENVIRONMENT "${environment}")
  endif()
  if(NOT untimed STREQUAL "")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${untimed}"
      TEST_LIST ${name}_untimed)
  endif()
  if(ARG_TIMING)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${timed}"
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

# gts_test_part(NAME PROGRAM FILTER [TIMING] [ENVIRONMENT VAR=value ...]): one ctest test that
# runs the tests of a gts_test_suite PROGRAM that its APART filter left out, with the given
# environment besides the suite's: a part of a long test that its environment chooses, or a long
# test of a ONE_PROCESS program in a process of its own. TIMING labels it "timing" as well.
function(gts_test_part name program filter)
  cmake_parse_arguments(ARG "TIMING" "" "ENVIRONMENT" ${ARGN})
  get_property(environment TARGET ${program} PROPERTY GTS_TEST_ENVIRONMENT)
  set(labels ${program})
  if(ARG_TIMING)
    list(APPEND labels timing)
  endif()
  add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT
    "${environment};${ARG_ENVIRONMENT}")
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
  # The widgets' headers are compiled once, by the first of these libraries (base_ui, which every
  # other links), and the rest use what it compiled: their compile lines differ only in what the
  # headers do not look at.
  get_property(headers_from GLOBAL PROPERTY GTS_UI_HEADERS_FROM)
  if(headers_from)
    target_precompile_headers(${name} REUSE_FROM ${headers_from})
  else()
    target_precompile_headers(${name} PRIVATE
      <QtCore/QObject> <QtCore/QString> <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QWidget>
      <QtWidgets/QDialog> <QtWidgets/QPushButton> <QtWidgets/QLabel>)
    set_property(GLOBAL PROPERTY GTS_UI_HEADERS_FROM ${name})
  endif()
endfunction()
