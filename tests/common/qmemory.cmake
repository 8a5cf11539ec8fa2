# The heap's entry points, also under the sanitizers.
ql_add_test(NAME qmemory_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/QMemoryTest.cpp LIBS qmemory)
# operator new/delete replaced: that would fight the sanitizer's own allocator.
if(NOT QL_SANITIZE)
  ql_add_test(NAME qmemory_new_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/QMemoryNewTest.cpp LIBS qmemory_new qmemory)
endif()
