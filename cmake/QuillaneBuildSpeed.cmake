# Build speed: every target that links Qt compiles the Qt, standard and GoogleTest headers it
# shares with the others once, as a precompiled header, instead of once per source file. The
# headers are chosen by what the target links (Core/Gui, Widgets, GoogleTest), so a model
# library never sees a widget header through its precompiled header either.
option(QL_PCH "Precompile the shared Qt, standard and GoogleTest headers of each target" ON)

# The sanitizer build's stack traces need files, lines and functions, which -g1 gives at a
# fraction of the compile and link time of full debug info (-g, for stepping in a debugger).
# -O1 is what the sanitizers are meant to run at: it compiles in half to three quarters of
# the time of -O2, and the tests spend their time in start-up, Qt and the tools they call.
set(QL_SANITIZE_DEBUG_INFO "-g1" CACHE STRING "Debug info level of the sanitizer build")
set(QL_SANITIZE_OPTIMIZE "-O1" CACHE STRING "Optimisation level of the sanitizer build")
if(QL_SANITIZE)
  add_compile_options(${QL_SANITIZE_DEBUG_INFO} ${QL_SANITIZE_OPTIMIZE})
endif()

# lld links the test binaries, which all carry the same large static libraries, in a
# fraction of the time of the default linker.
option(QL_LLD "Link with lld where the compiler accepts it" ON)
if(QL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QL_HAVE_LLD)
  if(QL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(_ql_pch_core <QByteArray> <QObject> <QString> <QStringList> <QVariant> <QList> <QHash>
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
  <utility> <vector>)
set(_ql_pch_gui <QColor> <QFont> <QImage> <QPainter> <QRect>)
set(_ql_pch_widgets <QApplication> <QWidget>)
set(_ql_pch_tests <gtest/gtest.h>)

function(_ql_targets_below dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _ql_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# The targets below the source folder that compile C++ of their own, each with its number of
# .cpp files ("target:count").
function(_ql_compiled_targets out_var)
  _ql_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(result)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources cxx)
    if(cxx GREATER 0)
      list(APPEND result "${target}:${cxx}")
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(_ql_precompile_targets)
  _ql_compiled_targets(entries)
  foreach(entry ${entries})
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 cxx)
    # Building a precompiled header costs about two and a half times what it saves in each
    # file that uses it: with unity batches, a target of fewer than four compiled files (its
    # moc file counted) is faster without.
    if(QL_UNITY)
      math(EXPR units "(${cxx} + ${_ql_unity_batch} - 1) / ${_ql_unity_batch}")
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        math(EXPR units "${units} + 1")
      endif()
      if(units LESS 4)
        continue()
      endif()
    endif()
    set(closure)
    _ql_collect_links(${target} closure)
    if(NOT "Qt6::Core" IN_LIST closure)
      continue()
    endif()
    set(headers ${_ql_pch_core})
    if("Qt6::Gui" IN_LIST closure)
      list(APPEND headers ${_ql_pch_gui})
    endif()
    if("Qt6::Widgets" IN_LIST closure)
      list(APPEND headers ${_ql_pch_widgets})
    endif()
    if("GTest::gtest" IN_LIST closure)
      list(APPEND headers ${_ql_pch_tests})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()

# Unity builds: the sources of a target are compiled together in batches, so the headers and
# the inline code they share are compiled once per batch instead of once per file. A name
# that two sources of one target each keep to themselves (an anonymous namespace, a static
# helper) would collide: such helpers are shared or named apart. A test fixture kept in an
# anonymous namespace keeps its TEST_F cases there too (GCC's -Wsubobject-linkage otherwise).
option(QL_UNITY "Compile the sources of each target together in batches" ON)
set(_ql_unity_batch 8)

function(_ql_unity_targets)
  _ql_compiled_targets(entries)
  foreach(entry ${entries})
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 cxx)
    # One source gains nothing from a batch.
    if(cxx LESS 2)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_ql_unity_batch})
  endforeach()
endfunction()

if(QL_PCH AND NOT QL_FUZZ)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ql_precompile_targets)
endif()
if(QL_UNITY AND NOT QL_FUZZ)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ql_unity_targets)
endif()
