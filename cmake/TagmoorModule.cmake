# Helpers that keep per-folder CMakeLists short.
#
#   tagmoor_module(<target> DEPS <libs...>)
#     A static library of every .cpp/.h directly in the calling folder
#     (not its subfolders, which are modules of their own).
#   tagmoor_test(<target> DEPS <libs...>)
#     One GoogleTest executable of every .cpp in the calling folder.
#   tagmoor_bench(<target> SOURCES <files...> DEPS <libs...>)

function(tagmoor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TAGMOOR_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/CommonHeaders.h)
  endif()
endfunction()

function(tagmoor_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs MATCHES "\\.cpp")
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    tagmoor_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAGMOOR_MODULES ${name})
endfunction()

function(tagmoor_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} tagmoor_testsupport GTest::gtest GTest::gmock)
  # A folder without its own main() gets the support library's (it makes a QGuiApplication).
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE tagmoor_testmain)
  endif()
  tagmoor_warnings(${name})
  if(TAGMOOR_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  set(env
    "HOME=${PROJECT_BINARY_DIR}/test-home"
    "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/.config"
    "XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-home/.local/state"
    "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-home/.cache"
    "TZ=Europe/Berlin" "LC_ALL=C.UTF-8" "QT_QPA_PLATFORM=offscreen"
    "TAGMOOR_CORPUS=${TAGMOOR_CORPUS_DIR}" "TAGMOOR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # gtest_discover_tests loses list separators in PROPERTIES, so the fixed
  # environment comes from env(1) as the test launcher instead.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${env}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

function(tagmoor_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  tagmoor_warnings(${name})
endfunction()

# Every module registers itself so that tagmoor_core can gather them.
function(tagmoor_register_module name)
  set_property(GLOBAL APPEND PROPERTY TAGMOOR_MODULES ${name})
endfunction()
