# External libraries every layer needs, found once here; a library that only one folder uses is
# found in that folder, so a missing package stops only what needs it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
set(CMAKE_AUTOMOC ON)
find_package(PkgConfig REQUIRED)

if(QL_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QL_BUILD_BENCH AND NOT QL_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
