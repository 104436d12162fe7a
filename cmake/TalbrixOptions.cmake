# Warning and sanitizer flags shared by every target of the project.
add_library(talbrix_options INTERFACE)
target_compile_options(talbrix_options INTERFACE -Wall -Wextra -Wpedantic)
if(TALBRIX_WERROR)
  target_compile_options(talbrix_options INTERFACE -Werror)
endif()
# A unity build includes every source into one unit, so GCC takes each anonymous-namespace type for
# one from an included file and warns of subobject linkage that a normal build never has.
if(CMAKE_UNITY_BUILD)
  target_compile_options(talbrix_options INTERFACE -Wno-subobject-linkage)
endif()
if(TALBRIX_SANITIZE)
  target_compile_options(talbrix_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(talbrix_options INTERFACE -fsanitize=address,undefined)
endif()

# Every library of the project is linked through its alias Talbrix::<name>, where <name> is the
# folder's library without a deliverable's prefix or suffix (Talbrix::platform, Talbrix::objectlist,
# Talbrix::calcserver, ...). A misspelt alias fails at configure time; a plain name would silently be
# taken for a system library.
function(talbrix_alias target alias)
  add_library(Talbrix::${alias} ALIAS ${target})
endfunction()
talbrix_alias(talbrix_options options)

# A core library: static, QtCore only, with the project's warnings. ALIAS names its Talbrix:: alias
# when it differs from the target's name.
function(talbrix_core_library name)
  cmake_parse_arguments(L "" "ALIAS" "" ${ARGN})
  add_library(${name} STATIC ${L_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Talbrix::options Qt6::Core)
  if(NOT L_ALIAS)
    set(L_ALIAS ${name})
  endif()
  talbrix_alias(${name} ${L_ALIAS})
endfunction()

# One test executable per library folder. CTest runs each executable as one process (starting an
# AddressSanitizer binary with Qt costs far more than most tests), SHARDS of them at once for the
# long ones (GoogleTest's sharding), as <folder> or <folder>.<shard>. A test that needs a process of
# its own (another process locale, a gateway copy) starts it as its child. GUI gives the executable
# a QApplication (widget tests); otherwise it gets a QCoreApplication. GL is for tests that draw
# through OpenGL: a QApplication on the xcb platform of the X display the test script starts (Xvfb),
# since QOpenGLWidget needs a real window system; leak checking is off there, as Mesa's driver is
# unloaded at exit with allocations LeakSanitizer cannot attribute. SERIAL runs the executable
# alone.
function(talbrix_test name)
  cmake_parse_arguments(T "GUI;GL;SERIAL" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Talbrix::options
    Talbrix::platform)
  # Every test process enters the build tree's data folders in its own registry (test_main.cpp).
  target_compile_definitions(${name} PRIVATE
    TALBRIX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TALBRIX_FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus"
    TALBRIX_COMMON_FILES_DIR="${TALBRIX_COMMON_FILES_DIR}")
  add_dependencies(${name} talbrix_catalogue)
  if(T_GUI OR T_GL)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    target_compile_definitions(${name} PRIVATE TALBRIX_TEST_GUI)
  endif()
  set(platform offscreen)
  set(leaks 1)
  if(T_GL)
    set(platform xcb)
    set(leaks 0)
  endif()
  string(REGEX REPLACE "^tests_" "" prefix ${name})
  set(entries "")
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${T_SHARDS})
    if(T_SHARDS EQUAL 1)
      add_test(NAME ${prefix} COMMAND ${name})
      list(APPEND entries ${prefix})
      break()
    endif()
    math(EXPR index "${shard} - 1")
    add_test(NAME ${prefix}.${shard} COMMAND ${name})
    set_property(TEST ${prefix}.${shard} PROPERTY ENVIRONMENT
      GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${index})
    list(APPEND entries ${prefix}.${shard})
  endforeach()
  set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=${platform})
  set_tests_properties(${entries} PROPERTIES
    ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=${leaks}"
    RUN_SERIAL "${T_SERIAL}")
endfunction()

# In a fuzz build every library is instrumented, so the readers inside them give coverage feedback
# and are checked by the sanitizers.
if(TALBRIX_BUILD_FUZZ)
  target_compile_options(talbrix_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined)
  target_link_options(talbrix_options INTERFACE -fsanitize=address,undefined)
endif()

# A server library: a shared library found by class id through the class registry. Only its entry
# points leave it (its copies of the static libraries stay inside), and installed it finds the
# libraries beside it.
function(talbrix_server_library target)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN")
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()

# Installs a server library and registers it on the installing machine, as talbrix-regsvr does (a
# staged DESTDIR install is registered on the target machine).
function(talbrix_install_server target)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
      execute_process(
        COMMAND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/talbrix-regsvr\"
                \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
        RESULT_VARIABLE talbrix_regsvr_result)
      if(NOT talbrix_regsvr_result EQUAL 0)
        message(FATAL_ERROR \"Registering ${target} failed\")
      endif()
      message(STATUS \"Registered: ${target}\")
    endif()
  ")
endfunction()
