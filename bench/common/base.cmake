include_guard(GLOBAL)
ql_add_bench(NAME base_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/BaseBench.cpp LIBS qlbase)
