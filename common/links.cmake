# Cell references, link texts and the quick cell access through index files.
add_library(qllinks STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CellRef.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CellRef.h
  ${CMAKE_CURRENT_SOURCE_DIR}/QuickCell.cpp ${CMAKE_CURRENT_SOURCE_DIR}/QuickCell.h
)
target_link_libraries(qllinks PUBLIC qlbase platform)
