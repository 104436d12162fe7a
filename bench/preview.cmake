# The print preview of a large roof in the planner's window, with the calculation and language
# servers. Draws in a real context: run under an X display (xvfb-run -a).
add_executable(bench_preview PreviewBench.cpp)
target_link_libraries(bench_preview PRIVATE Talbrix::controlpages Talbrix::calcserver
  benchmark::benchmark)
add_dependencies(bench_preview talbrix_catalogue Kalkora ComLangTalbrix)
target_compile_definitions(bench_preview PRIVATE
  TALBRIX_CATALOGUE_DIR="${TALBRIX_CATALOGUE_DIR}"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
  TALBRIX_BENCH_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_LANGSERVER_LIB="$<TARGET_FILE:ComLangTalbrix>")
