# Bases in memory and on disk: the table data model, the mapped file, the base file
# reader and writer with their cipher, and the shared key settings.
include_guard(GLOBAL)
add_library(qlbase STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TableFunc.h
  ${CMAKE_CURRENT_LIST_DIR}/TableFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BaseCipher.h
  ${CMAKE_CURRENT_LIST_DIR}/BaseCipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulkMemory.h
  ${CMAKE_CURRENT_LIST_DIR}/BulkMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Maps.h
  ${CMAKE_CURRENT_LIST_DIR}/Maps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/SystemKeys.cpp)
target_include_directories(qlbase PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qlbase PUBLIC platform PRIVATE PkgConfig::NETTLE)
