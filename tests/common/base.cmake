include_guard(GLOBAL)
ql_add_test(NAME base_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TableFuncTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MapsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseDamageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseCipherTest.cpp
  LIBS qlbase)
