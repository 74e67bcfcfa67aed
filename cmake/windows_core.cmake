# The plug-in for Windows (docs/windows.md): the static library, the library Arvena.dll exporting
# Main, and with ARVENA_TESTS the plug-in's tests that need neither Qt nor the workbench. Without
# Qt (the cross build with MinGW-w64) the dialogs are left out; with Qt they are built too.
enable_language(RC)
if(ARVENA_QT)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
endif()

# SimpleIni is a single header. The cross compiler gets a folder holding that header alone, so
# that no other header of the build machine is taken in its place.
find_file(ARVENA_SIMPLEINI_HEADER SimpleIni.h PATHS /usr/include
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${ARVENA_SIMPLEINI_HEADER} DESTINATION ${CMAKE_BINARY_DIR}/single-headers)
add_library(arvena_simpleini INTERFACE)
target_include_directories(arvena_simpleini SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/single-headers)

add_library(arvena_contract INTERFACE)
target_include_directories(arvena_contract INTERFACE ${CMAKE_SOURCE_DIR})

add_subdirectory(fileio)
add_subdirectory(macro)

if(ARVENA_TESTS)
  enable_testing()
  include(${CMAKE_SOURCE_DIR}/tests/windows_core.cmake)
endif()
