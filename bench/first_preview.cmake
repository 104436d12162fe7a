# The first print preview of freshly read roofs, and the memory of ten projects previewed one after
# another in one window. Draws in a real context: run under an X display (xvfb-run -a).
add_executable(bench_first_preview FirstPreviewBench.cpp)
target_link_libraries(bench_first_preview PRIVATE Talbrix::controlpages Talbrix::calcserver
  benchmark::benchmark)
add_dependencies(bench_first_preview talbrix_catalogue Kalkora ComLangTalbrix)
target_compile_definitions(bench_first_preview PRIVATE
  TALBRIX_CATALOGUE_DIR="${TALBRIX_CATALOGUE_DIR}"
  TALBRIX_BENCH_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_LANGSERVER_LIB="$<TARGET_FILE:ComLangTalbrix>")
target_include_directories(bench_first_preview PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
