# ql_add_test(NAME name [WIDGETS] [X11] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable per call; every test case becomes a CTest test. A test binary of
# model code runs under a QGuiApplication and links no widgets; WIDGETS gives it a
# QApplication. Tests run headless; the test data folder is handed over in QL_TEST_DATA.
# X11: the binary needs a real X server; where xvfb-run is installed (install-deps.sh installs
# it) the whole binary is one CTest test run by it with the xcb platform, else its tests run
# headless as the others do (and skip).
# The test command builds this target only: every test binary and what the binaries load at
# run time, not the programs and tools the tests do not need.
if(NOT TARGET ql_all_tests)
  add_custom_target(ql_all_tests)
endif()

function(ql_add_test)
  cmake_parse_arguments(T "WIDGETS;X11" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  add_dependencies(ql_all_tests ${T_NAME})
  if(T_WIDGETS)
    set(main ql_test_main_widgets)
  else()
    set(main ql_test_main)
    ql_forbid_widgets(${T_NAME})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${main})
  target_compile_definitions(${T_NAME} PRIVATE QL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  if(T_X11)
    find_program(QL_XVFB_RUN xvfb-run)
  endif()
  if(T_X11 AND QL_XVFB_RUN)
    add_test(NAME ${T_NAME} COMMAND ${QL_XVFB_RUN} -a $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8" TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  else()
    gtest_discover_tests(${T_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
  endif()
endfunction()
