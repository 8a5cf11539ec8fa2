# Fails when a text the editor's code translates has no English text under the context the
# code looks it up in (a renamed class or a text moved into another class loses its English).
# Run with -DLUPDATE=<lupdate> -DSOURCES=<editor folder> -DTS=<kelmo_en.ts> -DWORK=<scratch .ts>.
file(COPY_FILE ${TS} ${WORK})
execute_process(
  COMMAND ${LUPDATE} -silent -locations none -source-language ru -target-language en -extensions h,cpp ${SOURCES} -ts ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${rc}")
endif()
file(READ ${WORK} ts)
string(REGEX MATCHALL "<name>[^<]*</name>|<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\"" found "${ts}")
set(context "")
set(missing "")
foreach(item IN LISTS found)
  if(item MATCHES "^<name>([^<]*)</name>$")
    set(context "${CMAKE_MATCH_1}")
  elseif(item MATCHES "^<source>([^<]*)</source>")
    string(APPEND missing "\n  ${context}: ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "texts without English in ${TS}:${missing}")
endif()
