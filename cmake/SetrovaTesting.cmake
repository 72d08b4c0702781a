# Helpers that register test programs with CTest.
include(GoogleTest)

# setrova_add_unit_test(<name> SOURCES <files...> LIBS <libs...>)
# A GoogleTest program that needs neither root nor a network.
function(setrova_add_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
endfunction()

# setrova_add_lab_test(<name> SOURCES <files...> LIBS <libs...> [LAB_ARGS <setrova-lab run options...>])
# A GoogleTest program that runs as root inside a fresh lab (its own network namespaces, removed again when
# it ends). It is registered as one CTest test so that each run gets one lab.
function(setrova_add_lab_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LAB_ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} setrova_labkit GTest::gmock GTest::gtest_main)
  add_test(NAME ${name}
           COMMAND ${CMAKE_BINARY_DIR}/bin/setrova-lab run ${T_LAB_ARGS} -- $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS lab TIMEOUT 600)
endfunction()

# setrova_add_gui_test(<name> [EACH_TEST_ALONE] SOURCES <files...> LIBS <libs...> [ENVIRONMENT <VAR=value>])
# A GoogleTest program that creates real dialogs: its main (tests/gui/support) starts an X server of its own
# (Xvfb) and the toolkit before the tests. ENVIRONMENT is set for the program. It is registered as one CTest
# test: starting an X server and the toolkit for each case of a table would cost more than the cases.
# EACH_TEST_ALONE registers every test as a process of its own, for programs whose tests change what lasts
# for the whole process (signal handlers, a termination request).
function(setrova_add_gui_test name)
  cmake_parse_arguments(T "EACH_TEST_ALONE" "ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} setrova_gui_test_main GTest::gmock GTest::gtest)
  if(T_EACH_TEST_ALONE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES LABELS gui ENVIRONMENT "${T_ENVIRONMENT}")
    return()
  endif()
  add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 600)
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
endfunction()

# setrova_add_gui_lab_test(<name> SOURCES <files...> LIBS <libs...> [LAB_ARGS <setrova-lab run options...>])
# A GUI test program that runs as root inside a fresh lab, with an X server of its own.
function(setrova_add_gui_lab_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LAB_ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} setrova_labkit setrova_gui_test_main GTest::gmock GTest::gtest)
  add_test(NAME ${name}
           COMMAND ${CMAKE_BINARY_DIR}/bin/setrova-lab run ${T_LAB_ARGS} -- $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS "lab;gui" TIMEOUT 900)
endfunction()
