# gts_core_library(NAME [FOLDERS ...] [DEPS ...]): the Qt-free core of a subsystem, from the .cpp
# files at the top of the calling folder and, for a core kept in rooms of its own, of the given
# sub-folders. New files are picked up when the build is configured again.
function(gts_core_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # In the sanitized test build the core is compiled with light optimisation, as the sanitizers'
  # own advice has it: the tests that read, convert and store a million points or replay years of
  # a sport log spend most of their time there, and unoptimised they took two to three times as
  # long, for a third more of the core's compile time. The widgets and the tests stay unoptimised.
  if(GTS_SANITIZE)
    target_compile_options(${name} PRIVATE -O1)
  endif()
endfunction()

# gts_test_suite(NAME [ONE_PROCESS] [SHARDS N] [TIMING FILTER [TIMING_SHARDS N]] [ALONE FILTER]
# [APART FILTER] [ENVIRONMENT VAR=value ...] [DEPS ...]): one test program from the test_*.cpp files of the
# calling folder, its tests registered with ctest and labelled NAME (ctest -L NAME runs one
# program's tests). Tests run with HOME and the XDG folders pointed at a fresh temporary folder of
# their own (tests/support/test_main.cpp) and the given environment.
# The program's quick tests run together, so that the program's start-up (a sanitized program's
# costs up to half a second) is paid a few times rather than once a test: SHARDS N (1 unless
# given) ctest tests, NAME_1of3 and so on (NAME for one), each running every Nth of them in a
# process of its own (gtest's sharding). A failing test is named in its shard's output.
# TIMING labels "timing" the tests that wait for a time (timers, time-outs, page loads, process
# start-up), which scripts/two_core_check.sh repeats on a loaded machine: a gtest filter such as
# "Suite.*:Other.Test", or ALL for every test of the program. Each runs alone, a ctest test of
# its own named as the test, and so do those of ALONE: the tests of several seconds, which would
# hold up a shard, those that need a process of their own, and those that may skip (a shard
# reports no skip).
# TIMING_SHARDS N runs the TIMING tests in N ctest tests of their own instead, NAME_timing_1of2
# and so on, labelled "timing" (each every Nth of them, gtest's sharding): for a program of many
# short timed tests, whose start-up would otherwise be paid once a test.
# ONE_PROCESS runs every test of the program in the shards instead, for suites whose start-up is
# costly (a web engine), so that it is paid once a shard, their tests sharing one home; TIMING
# labels the shards "timing".
# APART leaves the tests of a gtest filter out of the registration, for the caller to register in
# parts with gts_test_part.
function(gts_test_suite name)
  cmake_parse_arguments(ARG "ONE_PROCESS" "TIMING;TIMING_SHARDS;SHARDS;ALONE;APART"
    "DEPS;ENVIRONMENT" ${ARGN})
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
    "GTS_PYTHON3=${GTS_PYTHON3}" ${ARG_ENVIRONMENT})
  if(ARG_ONE_PROCESS)
    list(APPEND environment GTS_ONE_HOME=1)
  endif()
  if(ARG_APART)
    set_property(TARGET ${name} PROPERTY GTS_TEST_ENVIRONMENT "${environment}")
  endif()
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  # What runs in the shards (a gtest filter, empty for none), and what each alone.
  set(grouped "")
  set(timed "")
  set(alone "")
  set(left_out ${ARG_APART})
  if(ARG_ONE_PROCESS)
    set(grouped "-${left_out}")
  elseif(ARG_TIMING STREQUAL "ALL")
    set(timed "*")
  else()
    if(ARG_TIMING)
      set(timed "${ARG_TIMING}")
      list(APPEND left_out "${ARG_TIMING}")
    endif()
    if(ARG_ALONE)
      set(alone "${ARG_ALONE}")
      list(APPEND left_out "${ARG_ALONE}")
    endif()
    list(JOIN left_out ":" left_out)
    set(grouped "-${left_out}")
    # Each test runs alone once: an ALONE test that TIMING names too is a timed one.
    if(ARG_ALONE AND ARG_TIMING)
      set(alone "${alone}-${ARG_TIMING}")
    endif()
  endif()
  if(ARG_APART)
    foreach(list timed alone)
      if("${${list}}" MATCHES "-")
        set(${list} "${${list}}:${ARG_APART}")
      elseif(NOT "${${list}}" STREQUAL "")
        set(${list} "${${list}}-${ARG_APART}")
      endif()
    endforeach()
  endif()
  if(NOT grouped STREQUAL "")
    set(labels ${name})
    if(ARG_ONE_PROCESS AND ARG_TIMING)
      list(APPEND labels timing)
    endif()
    set(command ${name})
    if(NOT grouped STREQUAL "-")
      list(APPEND command --gtest_filter=${grouped})
    endif()
    if(shards EQUAL 1)
      add_test(NAME ${name} COMMAND ${command})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${labels}")
    else()
      math(EXPR last "${shards} - 1")
      foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(shard ${name}_${number}of${shards})
        add_test(NAME ${shard} COMMAND ${command})
        set_tests_properties(${shard} PROPERTIES LABELS "${labels}" ENVIRONMENT
          "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      endforeach()
    endif()
  endif()
  if(ARG_ONE_PROCESS)
    return()
  endif()
  if(ARG_TIMING_SHARDS AND NOT timed STREQUAL "")
    math(EXPR last "${ARG_TIMING_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(shard ${name}_timing_${number}of${ARG_TIMING_SHARDS})
      add_test(NAME ${shard} COMMAND ${name} --gtest_filter=${timed})
      set_tests_properties(${shard} PROPERTIES LABELS "${name};timing" ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${ARG_TIMING_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
    set(timed "")
  endif()
  # The discovery's PROPERTIES lose every list item past the first, so the environment and the
  # labels are set by a script of our own that ctest runs after the discovery's.
  if(NOT alone STREQUAL "")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${alone}"
      TEST_LIST ${name}_alone)
  endif()
  if(NOT timed STREQUAL "")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${timed}"
      TEST_LIST ${name}_timed)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_test_properties.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${name}_alone)\n"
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
