# One INTERFACE target carries the flags every target of the project shares.
add_library(qo_common_config INTERFACE)
target_compile_options(qo_common_config INTERFACE -Wall -Wextra -Wold-style-cast -Woverloaded-virtual
  -Wnon-virtual-dtor -Wcast-qual -Wshadow -pedantic)
target_compile_definitions(qo_common_config INTERFACE _GLIBCXX_ASSERTIONS QT_NO_KEYWORDS)
if(QO_WERROR)
  target_compile_options(qo_common_config INTERFACE -Werror)
endif()
if(QO_SANITIZE)
  target_compile_options(qo_common_config INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qo_common_config INTERFACE -fsanitize=address,undefined)
endif()

if(QO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  target_compile_options(qo_common_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(qo_common_config INTERFACE -fsanitize=address,undefined)
endif()

# Every project executable and test links this; tests get the include root.
function(qo_target name)
  target_link_libraries(${name} PRIVATE qo_common_config)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Adds a GoogleTest executable registered with ctest; LABELS: unit, gui or e2e.
function(qo_add_test name)
  # SERIAL: the test runs with no other test beside it (heavy disk traffic, or timing that a
  # neighbour's traffic would upset).
  cmake_parse_arguments(T "SERIAL" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  qo_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # Widget tests draw offscreen; e2e tests need the X display the test script provides.
  if(T_LABEL STREQUAL "e2e")
    set(env "SDL_AUDIODRIVER=dummy")
  else()
    set(env "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
  endif()
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}" RUN_SERIAL ${serial}
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
include(GoogleTest)

# Layers. Every library says what it may see: "base" (QtCore only: platform_core, common_core),
# "core" (no widgets: the programs' logic, picture surfaces) or "ui". qo_layer_check() writes
# the list and registers the test that reads every include against it.
function(qo_layer target kind)
  set_property(GLOBAL APPEND PROPERTY QO_LAYER_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY QO_LAYER ${kind})
endfunction()

function(qo_layer_check)
  get_property(targets GLOBAL PROPERTY QO_LAYER_TARGETS)
  set(lines "")
  foreach(t IN LISTS targets)
    get_target_property(kind ${t} QO_LAYER)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s IN LISTS sources)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      string(APPEND lines "${kind}\t${s}\n")
    endforeach()
  endforeach()
  set(manifest "${CMAKE_BINARY_DIR}/layers.txt")
  file(WRITE "${manifest}" "${lines}")
  get_target_property(widgets Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(gui Qt6::Gui INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER widgets INCLUDE REGEX "QtWidgets$")
  list(FILTER gui INCLUDE REGEX "QtGui$")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-layers
      --widgets ${widgets} --gui ${gui})
  add_test(NAME layer_check COMMAND ${check} --root ${PROJECT_SOURCE_DIR} --manifest ${manifest})
  # The same check on a tree with a wrong include in each rule's place must fail.
  add_test(NAME layer_check_catches_wrong_includes
    COMMAND ${check} --root ${PROJECT_SOURCE_DIR}/tests/layers
            --manifest ${PROJECT_SOURCE_DIR}/tests/layers/layers.txt --expect-faults 17)
  set_tests_properties(layer_check layer_check_catches_wrong_includes PROPERTIES LABELS unit)
endfunction()
