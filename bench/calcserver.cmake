talbrix_bench(bench_calcserver SOURCES AussendruckbeiwerteBench.cpp LIBS Talbrix::calcserver)

talbrix_bench(bench_calculation SOURCES CalculationBench.cpp LIBS Talbrix::calcserver)
add_dependencies(bench_calculation Kalkora httpsrvr)
target_compile_definitions(bench_calculation PRIVATE
  TALBRIX_KALKORA_LIB="$<TARGET_FILE:Kalkora>"
  TALBRIX_HTTPSRVR="$<TARGET_FILE:httpsrvr>"
  TALBRIX_PROJECTS_DIR="${PROJECT_SOURCE_DIR}/data/projects")

talbrix_bench(bench_nachweis SOURCES NachweisBench.cpp LIBS Talbrix::model)
