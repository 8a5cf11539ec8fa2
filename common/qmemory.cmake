# The own heap (QMemory) and the global operator new/delete that programs put on top of it.
#
# QL_QMEMORY decides whether programs allocate through it. The default follows the
# allocation benchmark (qmemory_bench): loading and clearing a 1M-cell base took about 4x
# the system allocator's time (limit 1.2x; clearing walks the free list and runs out of
# descriptors) at 1.2x its memory, so programs keep the system allocator unless built
# with -DQL_QMEMORY=ON.
option(QL_QMEMORY "Programs allocate through the own heap (global operator new/delete)" OFF)

find_package(Threads REQUIRED)
add_library(qmemory STATIC ${CMAKE_CURRENT_SOURCE_DIR}/QMemory.cpp ${CMAKE_CURRENT_SOURCE_DIR}/QMemory.h)
target_include_directories(qmemory PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qmemory PUBLIC Threads::Threads)

# An object library, so the operator definitions always reach the program's link.
add_library(qmemory_new OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/QMemoryNew.cpp)
target_link_libraries(qmemory_new PUBLIC qmemory)

# ql_use_qmemory(<program>): with QL_QMEMORY on, the program's operator new/delete go
# through the own heap. Sanitizer builds keep the sanitizer's allocator.
function(ql_use_qmemory target)
  if(QL_QMEMORY AND NOT QL_SANITIZE)
    target_link_libraries(${target} PRIVATE qmemory_new)
  endif()
endfunction()
