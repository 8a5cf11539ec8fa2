include_guard(GLOBAL)
ql_add_test(NAME transfer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SheetTransferTest.cpp
  LIBS qltransfer)
