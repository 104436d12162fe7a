# Warning and sanitizer flags shared by every target of the project.
add_library(talbrix_options INTERFACE)
target_compile_options(talbrix_options INTERFACE -Wall -Wextra -Wpedantic)
if(TALBRIX_WERROR)
  target_compile_options(talbrix_options INTERFACE -Werror)
endif()
if(TALBRIX_SANITIZE)
  target_compile_options(talbrix_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(talbrix_options INTERFACE -fsanitize=address,undefined)
endif()

# A core library: static, QtCore only, with the project's warnings.
function(talbrix_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC talbrix_options Qt6::Core)
endfunction()

# One test executable per library folder, run through CTest. GUI gives it a QApplication (widget
# tests); otherwise it gets a QCoreApplication.
function(talbrix_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock talbrix_options)
  target_compile_definitions(${name} PRIVATE
    TALBRIX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(T_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    target_compile_definitions(${name} PRIVATE TALBRIX_TEST_GUI)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1")
endfunction()

# In a fuzz build every library is instrumented, so the readers inside them give coverage feedback
# and are checked by the sanitizers.
if(TALBRIX_BUILD_FUZZ)
  target_compile_options(talbrix_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined)
  target_link_options(talbrix_options INTERFACE -fsanitize=address,undefined)
endif()
