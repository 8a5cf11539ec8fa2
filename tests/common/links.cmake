ql_add_test(NAME links_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CellRefTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/QuickCellTest.cpp
  LIBS qllinks)
