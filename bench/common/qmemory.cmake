# Loads and frees a 1M-cell base through the own heap and through the system allocator.
ql_add_bench(NAME qmemory_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/QMemoryBench.cpp LIBS qmemory)
