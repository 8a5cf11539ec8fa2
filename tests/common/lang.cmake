# Interface language, language packs, the about box and the input dialog.
ql_add_test(NAME common_lang_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/lang/LangSandbox.h
          ${CMAKE_CURRENT_LIST_DIR}/lang/LanguageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lang/CodePageTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lang/AboutBoxTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/lang/InputQueryTest.cpp
  LIBS qllang)
# The tests act as a program named "LangProbe" whose pack lies beside the test binary.
ql_add_language_pack(TARGET common_lang_tests PROGRAM LangProbe
  TS_FILES ${CMAKE_SOURCE_DIR}/tests/data/common/lang/langprobe_en.ts)
