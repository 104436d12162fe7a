talbrix_bench(bench_langserver SOURCES LangServerBench.cpp LIBS Talbrix::objectlist Talbrix::platform Qt6::Core)
add_dependencies(bench_langserver ComLangTalbrix httpsrvr)
target_compile_definitions(bench_langserver PRIVATE
  TALBRIX_LANGSERVER_LIB="$<TARGET_FILE:ComLangTalbrix>"
  TALBRIX_HTTPSRVR="$<TARGET_FILE:httpsrvr>")
target_include_directories(bench_langserver PRIVATE ${PROJECT_SOURCE_DIR}/tests/gateway ${PROJECT_SOURCE_DIR}/tests/support)
