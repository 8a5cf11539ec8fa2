# Every external library the project uses, found once here; targets link the imported names.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Charts Test)
set(CMAKE_AUTOMOC ON)

find_package(PkgConfig REQUIRED)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
# The compound-file container of .xls workbooks.
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)

# QScintilla ships neither a CMake config nor a .pc file.
find_path(QSCI_INCLUDE_DIR Qsci/qsciscintilla.h HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}" /usr/include/x86_64-linux-gnu/qt6)
find_library(QSCI_LIBRARY NAMES qscintilla2_qt6)
if(QSCI_INCLUDE_DIR AND QSCI_LIBRARY)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED)
  set_target_properties(QScintilla::QScintilla PROPERTIES IMPORTED_LOCATION "${QSCI_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QSCI_INCLUDE_DIR}" INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
endif()

# PHP 8.2 embed library: found through php-config.
find_program(PHP_CONFIG NAMES php-config8.2 php-config)
if(PHP_CONFIG)
  execute_process(COMMAND ${PHP_CONFIG} --include-dir OUTPUT_VARIABLE PHP_INC OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${PHP_CONFIG} --prefix OUTPUT_VARIABLE PHP_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_library(PHP_EMBED_LIBRARY NAMES php8.2 php HINTS "${PHP_PREFIX}/lib")
  if(PHP_EMBED_LIBRARY)
    add_library(PHP::embed UNKNOWN IMPORTED)
    set_target_properties(PHP::embed PROPERTIES IMPORTED_LOCATION "${PHP_EMBED_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${PHP_INC};${PHP_INC}/main;${PHP_INC}/TSRM;${PHP_INC}/Zend;${PHP_INC}/ext;${PHP_INC}/ext/date/lib;${PHP_INC}/sapi/embed")
  endif()
endif()

pkg_check_modules(HUNSPELL IMPORTED_TARGET hunspell)
find_path(ASPELL_INCLUDE_DIR aspell.h)
find_library(ASPELL_LIBRARY aspell)
if(ASPELL_INCLUDE_DIR AND ASPELL_LIBRARY)
  add_library(Aspell::Aspell UNKNOWN IMPORTED)
  set_target_properties(Aspell::Aspell PROPERTIES IMPORTED_LOCATION "${ASPELL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ASPELL_INCLUDE_DIR}")
endif()

if(QL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QL_BUILD_BENCH AND NOT QL_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
