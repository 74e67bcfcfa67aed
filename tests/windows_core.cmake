# The plug-in's tests for the Windows core: one program of every test source that needs neither
# Qt nor the workbench (nor POSIX calls), run under wine64. GoogleTest is built from the source
# Debian installs with it.
set(ARVENA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ARVENA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test sources are chosen by what they include; the areas of the workbench and of the Excel
# stand-in are left out as a whole.
file(GLOB core_test_candidates CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/*.cpp)
set(core_test_srcs)
foreach(src ${core_test_candidates})
  if(src MATCHES "/tests/(workbench_[a-z_]+|xlsx|desktop|dialogs|session_[a-z_]+|support)/")
    continue()
  endif()
  file(READ ${src} text)
  if(text MATCHES "#include (<Q|<sys/|<unistd|<elf|\"workbench/|\"tests/support/|\"macro/ui/[a-z_]+_dialog|\"core_test_support)")
    continue()
  endif()
  list(APPEND core_test_srcs ${src})
endforeach()

add_executable(test_core ${core_test_srcs} ${ARVENA_VERSION_RC})
target_include_directories(test_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_core PRIVATE arvena_macro GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(test_core PRIVATE ARVENA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ARVENA_BINARY_DIR="${CMAKE_BINARY_DIR}" ARVENA_EXPECTED_FILE_VERSION="${ARVENA_FILE_VERSION}")
# Host functions the tests' programs export, as the host executable does (the binding test).
set_target_properties(test_core PROPERTIES ENABLE_EXPORTS ON)
arvena_warnings(test_core)
