# The construction and planning pages of one window project after project, with the calculation and
# language servers. Draws in a real context: run under an X display (xvfb-run -a).
add_executable(bench_window_projects WindowProjectsBench.cpp)
target_link_libraries(bench_window_projects PRIVATE Talbrix::controlpages Talbrix::calcserver
  benchmark::benchmark)
add_dependencies(bench_window_projects talbrix_catalogue Kalkora ComLangTalbrix)
target_compile_definitions(bench_window_projects PRIVATE
  TALBRIX_CATALOGUE_DIR="${TALBRIX_CATALOGUE_DIR}"
  TALBRIX_BENCH_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_LANGSERVER_LIB="$<TARGET_FILE:ComLangTalbrix>")
