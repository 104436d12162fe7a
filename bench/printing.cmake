# The full report of a sample project on the Screen device; calculates the sample first.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(bench_report ReportBench.cpp)
target_link_libraries(bench_report PRIVATE Talbrix::printing Talbrix::calcserver Qt6::Widgets benchmark::benchmark)
add_dependencies(bench_report talbrix_catalogue)
target_compile_definitions(bench_report PRIVATE
  TALBRIX_CATALOGUE_DIR="${TALBRIX_CATALOGUE_DIR}"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects")
