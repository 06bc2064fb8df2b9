# One INTERFACE target carries the flags every target of the project shares.
add_library(qo_common_config INTERFACE)
target_compile_options(qo_common_config INTERFACE -Wall -Wextra)
target_compile_definitions(qo_common_config INTERFACE _GLIBCXX_ASSERTIONS QT_NO_KEYWORDS)
if(QO_WERROR)
  target_compile_options(qo_common_config INTERFACE -Werror)
endif()
if(QO_SANITIZE)
  target_compile_options(qo_common_config INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qo_common_config INTERFACE -fsanitize=address,undefined)
endif()

# Every project executable and test links this; tests get the include root.
function(qo_target name)
  target_link_libraries(${name} PRIVATE qo_common_config)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Adds a GoogleTest executable registered with ctest; LABELS: unit, gui or e2e.
function(qo_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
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
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
include(GoogleTest)
