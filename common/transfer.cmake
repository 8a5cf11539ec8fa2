# Sheet transfer: a table of a base shown in the grid's sheet and stored back.
include_guard(GLOBAL)
add_library(qltransfer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SheetTransfer.h
  ${CMAKE_CURRENT_LIST_DIR}/SheetTransfer.cpp)
target_include_directories(qltransfer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qltransfer PUBLIC qlbase grid)
