talbrix_bench(bench_planning SOURCES PlanningBench.cpp LIBS Talbrix::planning)
target_compile_definitions(bench_planning PRIVATE TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects"
  TALBRIX_BENCH_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
target_include_directories(bench_planning PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
