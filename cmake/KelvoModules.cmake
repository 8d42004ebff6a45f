# Helpers shared by the module, test and benchmark folders.

# Adds a sub-folder when it has a CMakeLists.txt, so modules can appear one by one.
function(kelvo_add_folder folder)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  endif()
endfunction()

# kelvo_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib... [GUI])
# One CTest entry per test program. GUI programs run on Qt's offscreen platform.
function(kelvo_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    KELVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KELVO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KELVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(T_GUI)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
