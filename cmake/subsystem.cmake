# gts_core_library(NAME [DEPS ...]): the Qt-free core of a subsystem, from the .cpp files at the
# top of the calling folder. New files are picked up when the build is configured again.
function(gts_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# gts_test_suite(NAME [DEPS ...]): one test program from the test_*.cpp files of the calling
# folder, each test registered with ctest and labelled NAME (ctest -L NAME runs one program's
# tests). Tests run with HOME and the XDG folders pointed at a fresh temporary folder
# (tests/support/test_main.cpp).
function(gts_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${name}
    ENVIRONMENT "GTS_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTS_BINARY_DIR=${PROJECT_BINARY_DIR}")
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
