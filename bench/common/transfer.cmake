include_guard(GLOBAL)
ql_add_bench(NAME transfer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TransferBench.cpp LIBS qltransfer)
