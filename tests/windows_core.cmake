# The plug-in's tests for the Windows core: one program of every test source that needs neither
# Qt nor the workbench (nor POSIX calls), run under wine64. GoogleTest is built from the source
# Debian installs with it.
set(ARVENA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ARVENA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test sources are chosen by what they include, following the includes of the tests' own headers:
# a source that reaches Qt, the workbench, the Excel stand-in, another library or a POSIX header is
# left out. The areas of the workbench and of the Excel stand-in are left out as a whole.
set(core_test_excluded
  "#include[ ]+(<Q|<sys/|<unistd|<fcntl|<dlfcn|<elf|<nlohmann|<geos|<pugixml|<zip|\"workbench/|\"xlsxauto/|\"macro/ui/[a-z_]+_(dialog|page|panel|edit)|\"macro/ui/(modal|dialog_base)\\.h)")
function(arvena_core_test_usable file result)
  file(READ ${file} text)
  if(text MATCHES "${core_test_excluded}")
    set(${result} FALSE PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(inc ${includes})
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" name "${inc}")
    foreach(candidate ${dir}/${name} ${CMAKE_SOURCE_DIR}/${name})
      if(EXISTS ${candidate} AND candidate MATCHES "/tests/")
        arvena_core_test_usable(${candidate} usable)
        if(NOT usable)
          set(${result} FALSE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()

# tests/platform is written for both platforms and taken whole.
file(GLOB core_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/platform/*.cpp)
file(GLOB core_test_candidates CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/*.cpp)
foreach(src ${core_test_candidates})
  if(src MATCHES "/tests/(platform|workbench_[a-z_]+|xlsx|desktop|dialogs|session_[a-z_]+|support)/")
    continue()
  endif()
  arvena_core_test_usable(${src} usable)
  if(usable)
    list(APPEND core_test_srcs ${src})
  endif()
endforeach()

add_executable(test_core ${core_test_srcs} ${ARVENA_VERSION_RC})
target_include_directories(test_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_core PRIVATE arvena_macro GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(test_core PRIVATE ARVENA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ARVENA_BINARY_DIR="${CMAKE_BINARY_DIR}" ARVENA_EXPECTED_FILE_VERSION="${ARVENA_FILE_VERSION}")
# Host functions the tests' programs export, as the host executable does (the binding test).
set_target_properties(test_core PROPERTIES ENABLE_EXPORTS ON)
arvena_warnings(test_core)
