# Interface language, language packs, the about box and the input dialog.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

add_library(qllang STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Langs.h ${CMAKE_CURRENT_LIST_DIR}/Langs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrtLang.h ${CMAKE_CURRENT_LIST_DIR}/CrtLang.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelmoLang.h ${CMAKE_CURRENT_LIST_DIR}/KelmoLang.cpp
  ${CMAKE_CURRENT_LIST_DIR}/About.h ${CMAKE_CURRENT_LIST_DIR}/About.cpp)
target_include_directories(qllang PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qllang PUBLIC platform Qt6::Widgets)

# English texts of the common units; every program's pack includes them. New texts are
# added with: lupdate -locations none -source-language ru -target-language en
#   common/*.h common/*.cpp -ts common/translations/common_en.ts
set(QL_COMMON_LANG_TS ${CMAKE_CURRENT_LIST_DIR}/translations/common_en.ts CACHE INTERNAL "")

# ql_add_language_pack(TARGET prog [PROGRAM name] [TS_FILES a.ts ...])
# Compiles the English pack of a program, "<name>Eng.qm", from the common texts and the
# program's own, into the folder the program is built in. The name defaults to the
# target's output name.
function(ql_add_language_pack)
  cmake_parse_arguments(L "" "TARGET;PROGRAM" "TS_FILES" ${ARGN})
  # Imported tool targets are seen only below the folder that found them.
  if(NOT TARGET Qt6::lrelease)
    find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  endif()
  set(name ${L_PROGRAM})
  if(NOT name)
    get_target_property(name ${L_TARGET} OUTPUT_NAME)
    if(NOT name)
      set(name ${L_TARGET})
    endif()
  endif()
  get_target_property(dir ${L_TARGET} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(qm ${dir}/${name}Eng.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt6::lrelease -silent ${QL_COMMON_LANG_TS} ${L_TS_FILES} -qm ${qm}
    DEPENDS ${QL_COMMON_LANG_TS} ${L_TS_FILES}
    COMMENT "Language pack ${name}Eng.qm"
    VERBATIM)
  add_custom_target(${L_TARGET}_langpack DEPENDS ${qm})
  add_dependencies(${L_TARGET} ${L_TARGET}_langpack)
endfunction()
