# Shared build helpers. Sources are globbed so that work on different folders
# never touches the same build file.

# cf_add_library(<name> [DEPS <targets...>])
# Builds every .cpp below the current folder into library <name>; a folder
# with headers only becomes an interface library.
function(cf_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

set(CF_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "QT_FONT_DPI=96"
    "CHANFORGE_TESTDATA=${PROJECT_SOURCE_DIR}/tests/testdata"
    "CHANFORGE_SOURCE=${PROJECT_SOURCE_DIR}")

# cf_add_test(<binary> SOURCES <files...> LIBS <targets...> [QT] [ENV <k=v...>]
#             [PROPERTIES <ctest properties...>])
# One GoogleTest binary; each test case becomes its own CTest entry so that
# ctest -j runs them in parallel. QT gives the binary a main that creates the
# QApplication (headless through the offscreen platform).
function(cf_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} cf_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  set(env ${CF_TEST_ENV} "CHANFORGE_CONFIG=${CMAKE_CURRENT_BINARY_DIR}/${name}-config.ini" ${ARG_ENV})
  # gtest_discover_tests flattens a list-valued ENVIRONMENT property, so the
  # environment travels through the launcher instead (it also covers discovery).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${env})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

# Precompiled headers (CF_PCH): the third-party headers that most sources
# read are parsed once per flavour and shared by every target with the same
# flags; the project's own headers change too often to be worth it.
set(CF_PCH_STD
    <algorithm> <array> <chrono> <cstdint> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <thread> <vector>)
set(CF_PCH_QT
    <QApplication> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPointer>
    <QTimer> <QWidget>)

# cf_link_closure(<out-qt> <out-gtest> <items...>): whether the link items
# reach Qt and GoogleTest, directly or through other targets. Qt brings its
# defines and position-independent code, so a header parsed for a Qt binary
# cannot serve one without Qt, nor the other way round.
function(cf_link_closure out_qt out_gtest)
  set(pending ${ARGN})
  set(seen)
  set(qt FALSE)
  set(gtest FALSE)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(item MATCHES "^Qt6::")
      set(qt TRUE)
    elseif(item MATCHES "^GTest::")
      set(gtest TRUE)
    endif()
    if(TARGET "${item}")
      get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND pending ${libs})
      endif()
      get_target_property(type ${item} TYPE)
      get_target_property(imported ${item} IMPORTED)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
        get_target_property(libs ${item} LINK_LIBRARIES)
        if(libs)
          list(APPEND pending ${libs})
        endif()
      endif()
    endif()
  endwhile()
  set(${out_qt} ${qt} PARENT_SCOPE)
  set(${out_gtest} ${gtest} PARENT_SCOPE)
endfunction()

# cf_collect_executables(<out> <dir>): the executables defined in <dir> and
# below it.
function(cf_collect_executables out dir)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cf_collect_executables(below ${sub})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# cf_pch_host(<name> <EXECUTABLE|STATIC> <libs> <headers...>): a target
# that does nothing but build one shared precompiled header. Executables and
# static libraries differ in their code model, so each kind has its own.
function(cf_pch_host name kind libs)
  set(src ${CMAKE_BINARY_DIR}/cf_pch_host.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "int main() { return 0; }\n")
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name} EXCLUDE_FROM_ALL ${src})
  else()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${src})
  endif()
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# cf_precompile_library_headers(<libraries...>): once the library folders
# are added. settings and dbexport stay plain C++, the others share a header
# with Qt.
function(cf_precompile_library_headers)
  if(NOT CF_USE_PCH)
    return()
  endif()
  cf_pch_host(cf_pch_libs STATIC "" ${CF_PCH_STD})
  cf_pch_host(cf_pch_libs_qt STATIC Qt6::Widgets ${CF_PCH_STD} ${CF_PCH_QT})
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    cf_link_closure(qt gtest ${libs})
    if(qt)
      target_precompile_headers(${t} REUSE_FROM cf_pch_libs_qt)
    else()
      target_precompile_headers(${t} REUSE_FROM cf_pch_libs)
    endif()
  endforeach()
endfunction()

# cf_precompile_test_headers(): once every test folder is added. Every test
# binary of the current folder tree takes the shared header that matches its
# flags; helper programs without GoogleTest are left alone.
function(cf_precompile_test_headers)
  if(NOT CF_USE_PCH)
    return()
  endif()
  cf_pch_host(cf_pch_tests EXECUTABLE GTest::gtest ${CF_PCH_STD} <gtest/gtest.h>)
  cf_pch_host(cf_pch_tests_qt EXECUTABLE "Qt6::Widgets;GTest::gtest"
              ${CF_PCH_STD} <gtest/gtest.h> ${CF_PCH_QT})
  cf_collect_executables(exes ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(t IN LISTS exes)
    if(t MATCHES "^cf_pch_")
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    cf_link_closure(qt gtest ${libs})
    if(NOT gtest)
      continue()
    endif()
    if(qt)
      target_precompile_headers(${t} REUSE_FROM cf_pch_tests_qt)
    else()
      target_precompile_headers(${t} REUSE_FROM cf_pch_tests)
    endif()
  endforeach()
endfunction()

# cf_add_bench(<binary> SOURCES <files...> LIBS <targets...>)
function(cf_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# cf_add_fuzzer(<binary> SOURCES <files...> LIBS <targets...>)
function(cf_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY CF_FUZZERS ${name})
endfunction()

# Adds every subfolder of the current folder that has its own CMakeLists.txt.
function(cf_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
